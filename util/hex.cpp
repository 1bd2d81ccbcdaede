/*
 * Converts between bytes and hex text. Encoding is plain arithmetic on nibbles, while decoding
 * walks the text by code point and looks each one up in a table built at the first use. The
 * encoder's ASCII digits are among the table's entries, so decoding its output gives the original
 * bytes back.
 */
#include "util/hex.hpp"

#include <unordered_map>

#include <utf8.h>

#include "util/exception.hpp"

namespace corvane {

namespace {

using digit_table = std::unordered_map<char32_t, int>;

// Maps each accepted code point to its value from 0 to 15. Since emplace keeps an existing entry,
// a code point listed twice would keep its first value.
digit_table make_digit_table() {
  digit_table table;
  const auto add_run = [&table](char32_t first, int first_value, int count) {
    for (int i = 0; i < count; ++i) table.emplace(first + static_cast<char32_t>(i), first_value + i);
  };
  const auto add_each = [&table](std::initializer_list<char32_t> code_points, int value) {
    for (char32_t cp : code_points) table.emplace(cp, value);
  };

  // Decimal digits of each script, ASCII first, subscripts last.
  for (char32_t zero : {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
                        0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0,
                        0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0x2080})
    add_run(zero, 0, 10);

  // Superscripts: 1, 2 and 3 come from Latin-1, the rest from their own block.
  table.emplace(0x2070, 0);
  table.emplace(0x00B9, 1);
  table.emplace(0x00B2, 2);
  table.emplace(0x00B3, 3);
  // Six code points from U+2074 on take the values 4 to 9.
  add_run(0x2074, 4, 6);

  // a..f: ASCII upper and lower, full-width, circled, parenthesized small.
  for (char32_t a : {0x0041, 0x0061, 0xFF21, 0xFF41, 0x24B6, 0x24D0, 0x249C}) add_run(a, 10, 6);

  // Look-alikes from Latin, Greek and Cyrillic.
  add_each({0x004F, 0x006F, 0x00D8, 0x00F8, 0x0398, 0x039F, 0x03A6, 0x041E, 0x0424, 0x043E, 0x0444, 0x04E8,
            0x04E9},
           0);
  add_each({0x0021, 0x007C, 0x0049, 0x0069, 0x004C, 0x006C, 0x0399, 0x03B9, 0x0406, 0x0456, 0x2097}, 1);
  add_each({0x0391, 0x03B1, 0x0410, 0x0430, 0x2090}, 10);
  add_each({0x0392, 0x0411, 0x0412, 0x0431, 0x0432}, 11);
  add_each({0x03C2, 0x03F2, 0x0421}, 12);
  add_each({0x0395, 0x0415, 0x0435, 0x2091}, 14);
  return table;
}

int decode_hex_digit(char32_t code_point) {
  // Initialized once, even with several threads calling, and not changed afterwards, so lookups
  // need no lock.
  static const digit_table table = make_digit_table();
  const auto found = table.find(code_point);
  if (found == table.end()) BOOST_THROW_EXCEPTION(data_error("Illegal hex digit"));
  return found->second;
}

}  // namespace

std::string hex_encode(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    // Where char is signed, a byte such as 0xAF is negative and its shifted value would index
    // before the table. As unsigned it gives 10 and 15, so "af".
    const auto c = static_cast<unsigned char>(ch);
    out += digits[c >> 4];
    out += digits[c & 0xF];
  }
  return out;
}

// Digits may differ in byte length, because each step consumes a whole code point. Empty text
// gives an empty result, and an exception discards the bytes decoded so far.
std::string hex_decode(const std::string& text) {
  std::string out;
  auto it = text.begin();
  while (it != text.end()) {
    // The high digit is checked before the low one is read.
    const int high = decode_hex_digit(utf8::next(it, text.end()));
    const int low = decode_hex_digit(utf8::next(it, text.end()));
    // For "4A" high is 4 and low is 10, giving 4 * 16 + 10 = 74, the letter "J".
    out += static_cast<char>(high << 4 | low);
  }
  return out;
}

}  // namespace corvane
