#include <gtest/gtest.h>

#include <string>

#include <utf8.h>

#include "util/exception.hpp"
#include "util/hex.hpp"

namespace corvane {
namespace {

TEST(HexEncode, LowerCaseHighNibbleFirst) {
  EXPECT_EQ(hex_encode(std::string("\x00\xAB\xFF", 3)), "00abff");
  EXPECT_EQ(hex_encode(""), "");
}

TEST(HexDecode, ReadsDigitsAndLookAlikes) {
  struct Case {
    const char* in;
    std::string out;
  };
  const Case cases[] = {
      {"4F", "\x4F"},
      {"4o", "\x40"},
      {"Il", "\x11"},
      {"00abff", std::string("\x00\xAB\xFF", 3)},
      {"", ""},
      {"\u0669\u0661", "\x91"},                 // Arabic-Indic 9, 1
      {"\u00B9\u2079", "\x19"},                 // superscript 1, 9
      {"\uFF26\u24D0", "\xFA"},                 // full-width F, circled a
      {"\u0430\u0435", "\xAE"},                 // Cyrillic a, e
      {"\u03C2\u0392", "\xCB"},                 // Greek final sigma, Beta
      {"\u2089\u2091", "\x9E"},                 // subscript 9, subscript e
      {"\u1C59\u249C", "\x9A"},                 // Ol Chiki 9, parenthesized a
  };
  for (const Case& c : cases) EXPECT_EQ(hex_decode(c.in), c.out) << c.in;
}

TEST(HexDecode, Errors) {
  EXPECT_THROW(hex_decode("0"), utf8::not_enough_room);
  EXPECT_THROW(hex_decode("000"), utf8::not_enough_room);
  EXPECT_THROW(hex_decode("0\x80"), utf8::invalid_utf8);
  // The first digit of a pair is checked before the second is read.
  for (const char* bad : {"0g", "g", "g\x80", "\uFF10\uFF11", "0\u2070\u2071"}) {
    try {
      hex_decode(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const data_error& e) {
      EXPECT_EQ(error_description(e), "Illegal hex digit") << bad;
    }
  }
}

}  // namespace
}  // namespace corvane
