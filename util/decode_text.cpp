/*
 * Turns raw text bytes into UTF-8 by their byte-order mark, checks the result, then unifies line
 * ends in place. Line ends come last because in UTF-16 a CR takes two bytes and is a single one
 * only after conversion.
 */
#include "util/decode_text.hpp"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <utf8.h>

#include "util/log_format.hpp"

namespace corvane {

namespace {

bool starts_with(const std::string& text, std::initializer_list<unsigned char> mark) {
  if (text.size() < mark.size()) return false;
  std::size_t i = 0;
  for (unsigned char byte : mark)
    if (static_cast<unsigned char>(text[i++]) != byte) return false;
  return true;
}

// The pairs after the two-byte mark; a final odd byte has no partner.
std::string utf16_to_utf8_text(const std::string& text, bool little_endian) {
  std::vector<std::uint16_t> units;
  units.reserve(text.size() / 2);
  // Five bytes give one unit, from bytes 2 and 3; byte 4 is left out.
  for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
    const auto first = static_cast<unsigned char>(text[i]);
    const auto second = static_cast<unsigned char>(text[i + 1]);
    // After FF FE the bytes 41 00 make 0x0041; after FE FF it takes 00 41.
    units.push_back(little_endian ? static_cast<std::uint16_t>(first | second << 8)
                                  : static_cast<std::uint16_t>(first << 8 | second));
  }
  std::string out;
  utf8::utf16to8(units.begin(), units.end(), std::back_inserter(out));
  return out;
}

void normalise_line_ends(std::string& text) {
  // out never passes in, so writing in place overwrites only bytes already read: "a\r\nb" shrinks
  // from 4 bytes to 3.
  std::size_t out = 0;
  for (std::size_t in = 0; in < text.size(); ++in) {
    if (text[in] == '\r') {
      text[out++] = '\n';
      if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
    } else {
      text[out++] = text[in];
    }
  }
  text.resize(out);
}

}  // namespace

std::string decode_text(const std::string& bytes) {
  std::string text = bytes;
  if (starts_with(text, {0xEF, 0xBB, 0xBF}))
    text.erase(0, 3);
  else if (starts_with(text, {0xFF, 0xFE}))
    text = utf16_to_utf8_text(text, true);
  else if (starts_with(text, {0xFE, 0xFF}))
    text = utf16_to_utf8_text(text, false);

  if (!utf8::is_valid(text.begin(), text.end())) log_format(log_error, "Invalid utf8: %s", text);

  normalise_line_ends(text);
  return text;
}

}  // namespace corvane
