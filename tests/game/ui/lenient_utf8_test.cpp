/*
 * Checks that the lenient reader turns each well-formed UTF-8 sequence into its code point and
 * passes bytes that form none through one by one, as their own values.
 */
#include "game/ui/lenient_utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::vantrel {
namespace {

struct decode_case {
  // Also becomes the test's name, so it must be unique and free of spaces.
  std::string name;
  std::string text;
  std::vector<std::uint32_t> code_points;
};

class LenientUtf8 : public ::testing::TestWithParam<decode_case> {};

TEST_P(LenientUtf8, DecodesOrPassesBytesThrough) {
  lenient_utf8_reader reader(GetParam().text);
  std::vector<std::uint32_t> got;
  for (std::uint32_t c; reader.next(c);) got.push_back(c);
  EXPECT_EQ(got, GetParam().code_points);
}

// In CutInTheMiddle, e2 82 lacks its third byte: both come out unchanged and reading resumes at
// 'A'. NulInside gives its length, 3, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, LenientUtf8,
    ::testing::Values(decode_case{"Empty", "", {}}, decode_case{"Ascii", "Ab\n", {'A', 'b', '\n'}},
                      decode_case{"AllLengths", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {0xe9, 0x20ac, 0x1f600}},
                      decode_case{"LoneContinuation", "a\x80" "b", {'a', 0x80, 'b'}},
                      decode_case{"CutAtTheEnd", "a\xc3", {'a', 0xc3}},
                      decode_case{"CutInTheMiddle", "\xe2\x82" "A\xc3\xa9", {0xe2, 0x82, 'A', 0xe9}},
                      decode_case{"Overlong", "\xc0\xaf", {0xc0, 0xaf}},
                      decode_case{"Surrogate", "\xed\xa0\x80", {0xed, 0xa0, 0x80}},
                      decode_case{"BeyondUnicode", "\xf4\x90\x80\x80", {0xf4, 0x90, 0x80, 0x80}},
                      decode_case{"NulInside", std::string("a\0b", 3), {'a', 0, 'b'}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace corvane::vantrel
