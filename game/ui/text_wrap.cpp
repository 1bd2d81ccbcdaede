/*
 * Cuts a text into lines front to back, with off marking the first byte not yet placed.
 */
#include "game/ui/text_wrap.hpp"

#include <algorithm>

namespace corvane::vantrel {

std::vector<std::string> wrap_text(const std::string& text, unsigned max_characters) {
  const std::size_t n = std::max(max_characters, 1u);
  std::vector<std::string> lines;
  std::size_t off = 0;
  do {
    const std::size_t newline = text.find('\n', off);
    if (newline != std::string::npos && newline - off <= n) {
      lines.push_back(text.substr(off, newline - off));
      off = newline + 1;
      continue;
    }
    if (off + n >= text.size()) {
      lines.push_back(text.substr(off));
      break;
    }
    // The search includes the byte just past the limit: "abc def" at 3 gives "abc" and "def".
    const std::size_t space = text.rfind(' ', off + n);
    if (space == std::string::npos || space <= off) {
      lines.push_back(text.substr(off, n));
      off += n;
      continue;
    }
    lines.push_back(text.substr(off, space - off));
    // If just spaces remain this is npos, which ends the loop without an extra line.
    off = text.find_first_not_of(' ', space);
  } while (off < text.size());
  return lines;
}

}  // namespace corvane::vantrel
