/*
 * Checks that decode_text turns bytes of UTF-8 or marked UTF-16 into UTF-8 with plain LF line
 * ends. The byte order mark selects the encoding and is dropped. Invalid UTF-8 is logged and kept,
 * whereas an unpaired UTF-16 surrogate throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <utf8.h>

#include "util/decode_text.hpp"
#include "support/log_capture.hpp"
#include "util/log.hpp"

namespace corvane {
namespace {

// Records the lines that reach the log while it lives.
TEST(DecodeText, MarksLineEndsAndBadUtf8) {
  struct Case {
    const char* label;
    std::string bytes;
    std::string text;
    bool logs_invalid;
  };
  // CR LF counts as one line end and a lone CR as another, so CR CR LF gives two. An odd last byte
  // of UTF-16 is dropped without a log line. The pair D83D DE00 joins to U+1F600, four bytes in
  // UTF-8.
  const Case cases[] = {
      {"utf8 mark, CR LF and lone CR", "\xEF\xBB\xBF" "a\r\nb\rc", "a\nb\nc", false},
      {"utf16le", std::string("\xFF\xFE" "A\0B\0", 6), "AB", false},
      {"utf16be", std::string("\xFE\xFF\0A\0B", 6), "AB", false},
      {"utf16le odd final byte", std::string("\xFF\xFE" "A\0B", 5), "A", false},
      {"utf16 mark alone", "\xFF\xFE", "", false},
      {"utf16 mark and one byte", "\xFE\xFF\x41", "", false},
      {"utf16le surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", false},
      {"utf16 CR LF", std::string("\xFF\xFE" "a\0\r\0\n\0", 8), "a\n", false},
      {"two bytes of the utf8 mark", "\xEF\xBB", "\xEF\xBB", true},
      {"lone continuation byte", "a\x80z\r\n", "a\x80z\n", true},
      {"CR CR LF", "a\r\r\nb", "a\n\nb", false},
      {"empty", "", "", false},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier error from satisfying a later check.
    testing::log_capture log;
    EXPECT_EQ(decode_text(c.bytes), c.text) << c.label;
    EXPECT_EQ(log.contains(log_error, "Invalid utf8: "), c.logs_invalid) << c.label;
  }
}

TEST(DecodeText, LogsTheWholeInvalidText) {
  testing::log_capture log;
  decode_text("bad \x80 byte");
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].line.find("Invalid utf8: bad \x80 byte"), std::string::npos);
}

TEST(DecodeText, UnpairedUtf16SurrogateThrows) {
  // A high surrogate at the end of the text, then a low one with no high one before it.
  EXPECT_THROW(decode_text(std::string("\xFF\xFE\x00\xD8", 4)), utf8::invalid_utf16);
  EXPECT_THROW(decode_text(std::string("\xFE\xFF\xDC\x00\x00\x41", 6)), utf8::invalid_utf16);
}

}  // namespace
}  // namespace corvane
