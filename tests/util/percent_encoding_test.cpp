/*
 * Checks percent encoding together with two decoders. The strict decoder leaves malformed or
 * cut-off escapes as they stand, while the lenient one consumes two characters after a percent
 * sign whatever they are. Tables pair an input with its exact output, and a string of all 256 byte
 * values must survive encoding followed by strict decoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/percent_encoding.hpp"

namespace corvane {
namespace {

struct Case {
  std::string in;
  std::string out;
};

TEST(PercentEncode, EscapesControlsPercentHighBytesAndTheGivenSet) {
  // The explicit length 3 keeps the leading NUL; built from the bare literal, that string would be
  // empty.
  const Case cases[] = {
      {"a|b%c", "a%7cb%25c"},
      {"\xC3", "%c3"},
      {"\t", "%09"},
      {std::string("\0\x1F\x7F", 3), "%00%1f%7f"},
      {"a&b c", "a%26b c"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(percent_encode(c.in, "|&"), c.out) << c.in;
  // Given characters above ASCII add nothing; high bytes are escaped anyway.
  EXPECT_EQ(percent_encode("x\xC3y", "\xC3"), "x%c3y");
  EXPECT_EQ(percent_encode("a|b", ""), "a|b");
}

TEST(PercentDecode, DecodesOnlyCompleteEscapes) {
  const Case cases[] = {
      {"a%7Cb%zz%4", "a|b%zz%4"},
      {"%25%32", "%2"},
      {"%7c%7C", "||"},
      {"%", "%"},
      {"%%41", "%A"},
      {"%4g", "%4g"},
      {"%00", std::string(1, '\0')},
  };
  // Decoding is a single pass: "%25%32" becomes "%2" and is not read again. In "%%41" the first
  // percent sign stays and scanning resumes at the second, giving "%A".
  for (const Case& c : cases) EXPECT_EQ(percent_decode(c.in), c.out) << c.in;
  const std::string every_byte = [] {
    std::string s;
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
  }();
  EXPECT_EQ(percent_decode(percent_encode(every_byte, "|&")), every_byte);
}

TEST(PercentDecodeLenient, TakesTwoCharactersAfterEveryPercent) {
  const Case cases[] = {
      {"%G1", "\x01"},
      {"a%7Cb", "a|b"},
      {"%zz", std::string(1, '\0')},
      // At the end of the text missing digits count as 0.
      {"x%4", "x\x40"},
      {"x%", std::string("x\0", 2)},
      {"%4", "\x40"},
  };
  // A character that is no hex digit counts as 0, so "%G1" gives 0x01. A lone digit is the high
  // one: "%4" gives 0x40, not 0x04.
  for (const Case& c : cases) EXPECT_EQ(percent_decode_lenient(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace corvane
