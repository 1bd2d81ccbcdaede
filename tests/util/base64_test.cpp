/*
 * Pins the text form that base64_encode writes and the wider range that base64_decode accepts. The
 * encoder ends every line with a newline, while the decoder also takes missing padding, line feeds
 * and the '-' and '_' alphabet. Anything else, including data after padding, must raise
 * data_error.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/base64.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

TEST(Base64Encode, PadsAndBreaksLinesAfterSixtyFourCharacters) {
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("abc"), "YWJj\n");
  EXPECT_EQ(base64_encode("ab"), "YWI=\n");
  EXPECT_EQ(base64_encode("a"), "YQ==\n");
  EXPECT_EQ(base64_encode("\xFB\xFF"), "+/8=\n");

  // 48 bytes make 48 / 3 * 4 = 64 characters, exactly one full line, so the newline brings the
  // size to 65 and no empty line follows.
  const std::string one_line = base64_encode(std::string(48, 'x'));
  EXPECT_EQ(one_line.size(), 65u);
  EXPECT_EQ(one_line.find('\n'), 64u);

  // 49 bytes: a full line, then the padded rest on a line of its own.
  const std::string two_lines = base64_encode(std::string(49, 'x'));
  EXPECT_EQ(two_lines.substr(64), "\neA==\n");
}

TEST(Base64Decode, ReadsBothAlphabetsAndStopsAtPadding) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"QQ==", "A"},
      {"QQ", "A"},
      {"QQ==\n=", "A"},
      {"YW\nJj\n", "abc"},
      {"-_8", "\xFB\xFF"},
      {"+/8", "\xFB\xFF"},
      {"", ""},
      {"=", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(base64_decode(c.in), c.out) << c.in;

  // 256 bytes encode to 344 characters, so the round trip covers line breaks and padding as well
  // as each byte value.
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  EXPECT_EQ(base64_decode(base64_encode(every_byte)), every_byte);
}

TEST(Base64Decode, RejectsOtherCharacters) {
  for (const char* bad : {"QQ==x", "Q Q", "QQ\r\n", "Q.Q", "QQ=\nQ"}) {
    try {
      base64_decode(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const data_error& e) {
      EXPECT_EQ(error_description(e), "Illegal base64 character") << bad;
    }
  }
}

}  // namespace
}  // namespace corvane
