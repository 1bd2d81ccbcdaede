/*
 * Converts between raw bytes and "%XX" text one byte at a time. The encoder looks bytes up in a
 * table built per call; the two decoders share hex_value and differ only in how they treat a "%"
 * without two hex digits after it.
 */
#include "util/percent_encoding.hpp"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

constexpr char lower_hex_digits[] = "0123456789abcdef";

// The digit's value, or -1 for any other character.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_encode(const std::string& text, const char* escaped) {
  std::array<bool, 128> escape{};
  for (int c = 0; c < 0x20; ++c) escape[c] = true;
  escape['%'] = true;
  escape[0x7F] = true;
  // A null list adds nothing to the fixed set.
  for (const char* p = escaped; p && *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) escape[c] = true;
  }

  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The range test comes first because the table has only 128 entries. A listed "/" (0x2F)
    // becomes "%2f".
    if (c >= 0x80 || escape[c]) {
      out += '%';
      out += lower_hex_digits[c >> 4];
      out += lower_hex_digits[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string percent_decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high << 4 | low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string percent_decode_lenient(const std::string& text) {
  // A digit beyond the end of the text counts as 0, like any non-digit.
  const auto nibble = [&text](std::size_t at) {
    return at < text.size() ? std::max(hex_value(text[at]), 0) : 0;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // A lone "%" at the end yields a NUL byte; i then passes the end and the loop stops.
      out += static_cast<char>(nibble(i + 1) << 4 | nibble(i + 2));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace corvane
