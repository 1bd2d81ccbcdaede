// Checked UTF conversions (utfcpp); bad input throws utfcpp's exceptions
// (utf8::not_enough_room, utf8::invalid_utf8, utf8::invalid_code_point,
// utf8::invalid_utf16) and leaves no partial result.
//
// The wide functions follow the platform's wchar_t: here it is 32 bits, so a
// std::wstring holds one code point per wchar_t. The std::u16string
// functions are UTF-16 everywhere.
#pragma once

#include <string>

namespace corvane {

std::wstring utf8_to_wide(const std::string& text);
std::u16string utf8_to_utf16(const std::string& text);
std::u32string utf8_to_utf32(const std::string& text);
// Despite its name this overload reads code points, as utf8_to_wide writes them.
std::string utf16_to_utf8(const std::wstring& text);
std::string utf16_to_utf8(const std::u16string& text);
std::string utf32_to_utf8(const std::u32string& text);

}  // namespace corvane
