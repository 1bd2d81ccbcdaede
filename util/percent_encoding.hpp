// "%XX" escapes, as used by the virtual path syntax.
#pragma once

#include <string>

namespace corvane {

// Escapes every byte of 0x00..0x1F, "%", 0x7F and 0x80..0xFF, and the ASCII
// characters of `escaped` (others in it are ignored), as "%" and two
// lower-case hex digits.
std::string percent_encode(const std::string& text, const char* escaped);

// Decodes "%" followed by two hex digits (either case); any other "%" is kept
// as it stands. Never fails.
std::string percent_decode(const std::string& text);

// Every "%" takes the next two characters as hex digits, a non-digit counting
// as 0 (so "%G1" is 0x01); digits missing at the end of the text count as 0.
std::string percent_decode_lenient(const std::string& text);

}  // namespace corvane
