/*
 * Checks the conversions between UTF-8, UTF-16, UTF-32 and wide strings, first with valid text in
 * both directions, then with bad input. Bad input has to surface as the particular utfcpp
 * exception for its kind of fault. thrown_by turns the exception into a type that the tables can
 * compare.
 */
#include <functional>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>
#include <utf8.h>

#include "util/utf.hpp"

namespace corvane {
namespace {

TEST(Utf, ValidTextConvertsBothWays) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
    std::u32string utf32;
  };
  // U+1F600 shows the surrogate arithmetic: less 0x10000 it is 0xF600, whose upper ten bits 0x3D
  // give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
  const Case cases[] = {
      {"", u"", U""},
      {"abc", u"abc", U"abc"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::u32string(U"a\0b", 3)},
      {"\xC3\xA9", u"\u00E9", U"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC", U"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF", U"\uFFFF"},
      // Above U+FFFF: a surrogate pair in UTF-16, one unit in UTF-32.
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, {0x1F600}},
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}, {0x10FFFF}},
  };
  for (const Case& c : cases) {
    // Copies one code point into each wchar_t, which needs a 32-bit wchar_t as on Linux; 16 bits
    // would cut U+1F600 short.
    const std::wstring wide(c.utf32.begin(), c.utf32.end());
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf8_to_utf32(c.utf8), c.utf32) << c.utf8;
    EXPECT_EQ(utf8_to_wide(c.utf8), wide) << c.utf8;
    EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(utf32_to_utf8(c.utf32), c.utf8) << c.utf8;
    EXPECT_EQ(utf16_to_utf8(wide), c.utf8) << c.utf8;
  }
}

// The dynamic type of the utfcpp exception `convert` throws, or void.
std::type_index thrown_by(const std::function<void()>& convert) {
  try {
    convert();
  } catch (const utf8::exception& e) {
    // Caught by reference, the exception keeps its derived type; a copy of the base class would
    // lose it.
    return typeid(e);
  }
  // No exception type equals void, so a conversion that wrongly succeeds fails the comparison.
  return typeid(void);
}

TEST(Utf, BadUtf8ThrowsUtfcppsExceptionFromEveryDecoder) {
  struct Case {
    std::string bytes;
    std::type_index thrown;
  };
  // Input that ends inside a sequence gives not_enough_room, malformed or overlong bytes give
  // invalid_utf8, and a well-formed sequence for a surrogate or a value above U+10FFFF gives
  // invalid_code_point.
  const Case cases[] = {
      {"\xC3", typeid(utf8::not_enough_room)},          // cut off inside a two-byte sequence
      {"ab\xF0\x9F\x98", typeid(utf8::not_enough_room)},
      {"\x80", typeid(utf8::invalid_utf8)},             // lone continuation byte
      {"\xFF", typeid(utf8::invalid_utf8)},
      {"\xC3" "A", typeid(utf8::invalid_utf8)},         // missing continuation byte
      {"\xC0\x80", typeid(utf8::invalid_utf8)},         // overlong NUL
      {"\xED\xA0\x80", typeid(utf8::invalid_code_point)},  // U+D800
      {"\xF4\x90\x80\x80", typeid(utf8::invalid_code_point)},  // U+110000
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thrown_by([&] { utf8_to_wide(c.bytes); }), c.thrown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(thrown_by([&] { utf8_to_utf16(c.bytes); }), c.thrown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(thrown_by([&] { utf8_to_utf32(c.bytes); }), c.thrown) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf, BadUnitsThrowWhenEncoding) {
  // A lone high surrogate, a lone low one, a high one before an ordinary character, and two high
  // ones in a row.
  const std::u16string bad_utf16[] = {{0xD800}, {0xDC00}, {'a', 0xD800, 'b'}, {0xDBFF, 0xDBFF}};
  for (const std::u16string& units : bad_utf16)
    EXPECT_EQ(thrown_by([&] { utf16_to_utf8(units); }), typeid(utf8::invalid_utf16)) << units.size();

  // The wide overload reads code points, so a surrogate is a bad code point.
  const std::u32string bad_code_points[] = {{0xD800}, {0xDFFF}, {0x110000}, {'a', 0xFFFFFFFF}};
  for (const std::u32string& points : bad_code_points) {
    // Where wchar_t is a signed 32-bit type, 0xFFFFFFFF becomes -1 here and must still be refused.
    const std::wstring wide(points.begin(), points.end());
    EXPECT_EQ(thrown_by([&] { utf32_to_utf8(points); }), typeid(utf8::invalid_code_point)) << points.size();
    EXPECT_EQ(thrown_by([&] { utf16_to_utf8(wide); }), typeid(utf8::invalid_code_point)) << points.size();
  }
}

}  // namespace
}  // namespace corvane
