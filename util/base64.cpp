/*
 * Converts between bytes and base64 text. Encoding takes three bytes at a time as four 6-bit
 * values and pads what is left, while decoding shifts 6 bits in per character and takes a byte out
 * whenever 8 are waiting.
 */
#include "util/base64.hpp"

#include <cstdint>

#include "util/exception.hpp"

namespace corvane {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t line_length = 64;

[[noreturn]] void throw_illegal_character() { BOOST_THROW_EXCEPTION(data_error("Illegal base64 character")); }

std::uint32_t decode_value(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 52);
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  throw_illegal_character();
}

}  // namespace

std::string base64_encode(const std::string& bytes) {
  std::string out;
  std::size_t line = 0;
  const auto put = [&](char c) {
    out += c;
    if (++line == line_length) {
      out += '\n';
      line = 0;
    }
  };
  // The step through unsigned char keeps bytes from 0x80 up from turning into huge values.
  const auto byte = [&bytes](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };

  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) put(alphabet[group >> shift & 0x3F]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits: a lone "M" (0x4D) gives the values 19 and 16, hence
    // "TQ==".
    const std::uint32_t group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    put(alphabet[group >> 18 & 0x3F]);
    put(alphabet[group >> 12 & 0x3F]);
    put(rest == 2 ? alphabet[group >> 6 & 0x3F] : '=');
    put('=');
  }
  // A full last line already has its newline: 48 bytes make 64 characters and one "\n".
  if (line > 0) out += '\n';
  return out;
}

std::string base64_decode(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bit_count = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != '='; ++i) {
    if (text[i] == '\n') continue;
    // At most 12 bits are waiting after this step, so the mask drops only bits already written
    // out. For "TQ", 19 << 6 | 16 = 1232, and 1232 >> 4 = 77 is "M"; the 4 bits left are dropped.
    bits = (bits << 6 | decode_value(text[i])) & 0xFFFF;
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out += static_cast<char>(bits >> bit_count & 0xFF);
    }
  }
  for (; i < text.size(); ++i)
    if (text[i] != '=' && text[i] != '\n') throw_illegal_character();
  return out;
}

}  // namespace corvane
