// Checked UTF conversions (utfcpp); bad input throws utfcpp's exceptions.
#pragma once

#include <string>

namespace corvane {

std::wstring utf8_to_wide(const std::string& text);
std::u16string utf8_to_utf16(const std::string& text);
std::u32string utf8_to_utf32(const std::string& text);
std::string utf16_to_utf8(const std::wstring& text);
std::string utf16_to_utf8(const std::u16string& text);
std::string utf32_to_utf8(const std::u32string& text);

}  // namespace corvane
