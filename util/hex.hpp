// Hex text: a plain encoder and a decoder that also reads the digits of
// other scripts and many look-alike characters.
#pragma once

#include <string>

namespace corvane {

// Two lower-case hex digits per byte, high nibble first.
std::string hex_encode(const std::string& bytes);

// Reads the UTF-8 text as code points in pairs (high nibble first). A code
// point that is no digit or look-alike throws data_error "Illegal hex digit";
// bad UTF-8, or an odd number of code points, throws utfcpp's exception
// (utf8::not_enough_room for the missing last one).
std::string hex_decode(const std::string& text);

}  // namespace corvane
