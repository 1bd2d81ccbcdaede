/*
 * Checks how quote wraps a name in a chosen quote character and escapes what lies between. A table
 * of inputs runs through one loop, each row choosing between escaping byte by byte and escaping by
 * decoded code point. Separate tests cover malformed UTF-8, which only the code point mode
 * rejects, and the result being an ordinary name that shares its node with equal text.
 */
#include <gtest/gtest.h>
#include <utf8.h>

#include <string>

#include "names/qstring.hpp"

namespace corvane {
namespace {

struct quote_case {
  std::string text;
  char quote_char;
  bool raw_bytes;
  std::string quoted;
};

// Names for the two values of raw_bytes, so that the rows and calls below show their mode.
constexpr bool bytes = true;
constexpr bool code_points = false;

TEST(Quote, WritesTheEscapeOfEveryCharacterClassInBothModesWithBothQuotes) {
  const quote_case cases[] = {
      // Empty text.
      quote_case{"", '\'', bytes, "''"}, quote_case{"", '"', code_points, "\"\""},
      // Only the quote character in use is escaped.
      quote_case{"'", '\'', bytes, "'\\''"}, quote_case{"'", '"', bytes, "\"'\""},
      quote_case{"\"", '"', code_points, "\"\\\"\""}, quote_case{"\"", '\'', code_points, "'\"'"},
      // Backslash, printable text, newline.
      quote_case{"a\\b", '\'', bytes, "'a\\\\b'"}, quote_case{"a\\b", '"', code_points, "\"a\\\\b\""},
      quote_case{"plain ~ text", '\'', code_points, "'plain ~ text'"}, quote_case{"a\nb", '\'', bytes, "'a\\nb'"},
      quote_case{"a\nb", '"', code_points, "\"a\\nb\""},
      // Other controls: capital X for raw bytes, small x for code points.
      quote_case{"\t", '\'', bytes, "'\\X09'"}, quote_case{"\t", '\'', code_points, "'\\x09'"},
      quote_case{"\r", '"', bytes, "\"\\X0d\""}, quote_case{std::string(1, '\0'), '\'', bytes, "'\\X00'"},
      quote_case{std::string(1, '\0'), '\'', code_points, "'\\x00'"}, quote_case{"\x7f", '\'', bytes, "'\\X7f'"},
      quote_case{"\x7f", '"', code_points, "\"\\x7f\""},
      // Beyond ASCII.
      quote_case{"\xC3\xA9", '\'', bytes, "'\\Xc3\\Xa9'"}, quote_case{"\xC3\xA9", '\'', code_points, "'\\xe9'"},
      quote_case{"\xC2\x80", '\'', code_points, "'\\x80'"}, quote_case{"\xC3\xBF", '\'', code_points, "'\\xff'"},
      quote_case{"\xC4\x80", '\'', code_points, "'\\u0100'"},
      quote_case{"\xEF\xBF\xBF", '"', code_points, "\"\\uffff\""},
      quote_case{"\xF0\x90\x80\x80", '\'', code_points, "'\\U00010000'"},
      quote_case{"\xF4\x8F\xBF\xBF", '\'', code_points, "'\\U0010ffff'"},
      quote_case{"\xF0\x90\x80\x80", '"', bytes, "\"\\Xf0\\X90\\X80\\X80\""},
      // Invalid UTF-8 is no problem byte by byte.
      quote_case{"\xC0\x80", '\'', bytes, "'\\Xc0\\X80'"}, quote_case{"\xC3", '\'', bytes, "'\\Xc3'"},
      quote_case{"\xED\xA0\x80", '\'', bytes, "'\\Xed\\Xa0\\X80'"}};
  // The loop variable must stay a reference: the message subtracts the array's start from its
  // address to get the row number.
  for (const quote_case& c : cases)
    EXPECT_EQ(qstring(c.text).quote(c.quote_char, c.raw_bytes).str(), c.quoted)
        << "case " << (&c - cases) << (c.raw_bytes ? " bytes" : " code points");
}

TEST(Quote, InvalidUtf8FailsInCodePointModeWithUtfcppsErrors) {
  // Each input breaks a different rule: 0xC0 0x80 spells zero in two bytes where one suffices,
  // 0xC3 at the end lacks its second byte, and 0xED 0xA0 0x80 decodes to the surrogate 0xD800.
  EXPECT_THROW(qstring("\xC0\x80").quote('\'', code_points), utf8::invalid_utf8);
  EXPECT_THROW(qstring("x\xC3").quote('\'', code_points), utf8::not_enough_room);
  EXPECT_THROW(qstring("\xED\xA0\x80").quote('\'', code_points), utf8::invalid_code_point);
}

TEST(Quote, EqualTextsQuoteToOneNode) {
  EXPECT_EQ(qstring("same").quote('"', bytes), qstring("same").quote('"', bytes));
  // The quotes become part of the text, so quoting the four bytes of "same" gives the same name as
  // writing all six out.
  EXPECT_EQ(qstring("same").quote('"', bytes), qstring("\"same\""));
}

}  // namespace
}  // namespace corvane
