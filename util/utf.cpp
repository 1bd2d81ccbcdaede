/*
 * Converts whole strings between UTF-8 and wider encodings, appending to a local string that is
 * returned only once all the input has converted.
 */
#include "util/utf.hpp"

#include <iterator>

#include <utf8.h>

namespace corvane {

std::wstring utf8_to_wide(const std::string& text) {
  // wchar_t holds a whole code point on this platform.
  std::wstring out;
  utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::u16string utf8_to_utf16(const std::string& text) {
  std::u16string out;
  // A code point above U+FFFF takes two units: U+1F600 becomes 0xD83D 0xDE00.
  utf8::utf8to16(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::u32string utf8_to_utf32(const std::string& text) {
  std::u32string out;
  utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::string utf16_to_utf8(const std::wstring& text) {
  std::string out;
  // A surrogate pair held in two wchar_t is not joined here; each half is rejected as an invalid
  // code point.
  utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::string utf16_to_utf8(const std::u16string& text) {
  std::string out;
  // Surrogate pairs are joined into one code point; an unpaired half throws.
  utf8::utf16to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::string utf32_to_utf8(const std::u32string& text) {
  std::string out;
  utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

}  // namespace corvane
