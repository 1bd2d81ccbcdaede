#include "game/world/version_text.hpp"

#include <utf8.h>

#include "core/product.hpp"
#include "game/ui/resource_archive.hpp"
#include "util/decode_text.hpp"

namespace corvane::vantrel {

namespace {

// The bytes through decode_text; when they were cut, a UTF-16 pair the cut
// split loses its first half rather than refusing the file.
std::string decoded(std::string bytes, bool cut) {
  try {
    return decode_text(bytes);
  } catch (const utf8::invalid_utf16&) {
    if (!cut) throw;
    bytes.resize(bytes.size() - 2 - bytes.size() % 2);
    return decode_text(bytes);
  }
}

// The first line of a text cut at max_version_text_bytes; without a line
// feed there, the bytes up to the last character that starts within them.
std::string first_line_of_cut(const std::string& text) {
  const std::size_t line_feed = text.find('\n');
  if (line_feed < max_version_text_bytes) return text.substr(0, line_feed);
  if (text.size() <= max_version_text_bytes) return text;
  std::size_t end = max_version_text_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

void load_version_text(fs::archive& resources, std::string& text) {
  if (!text.empty()) return;
  // One byte past the bound tells a file that is longer.
  std::string bytes;
  resources.read_prefix("version.txt", max_version_text_bytes + 1, bytes);
  const bool cut = bytes.size() > max_version_text_bytes;
  text = decoded(std::move(bytes), cut);
  if (cut) text = first_line_of_cut(text);
  if (!text.empty() && text.back() == '\n') text.pop_back();
}

const std::string& version_text() {
  static std::string text;
  load_version_text(resource_archive, text);
  return text;
}

const std::string& window_title() {
  static const std::string title = std::string(product_title) + " v" + version_text();
  return title;
}

}  // namespace corvane::vantrel
