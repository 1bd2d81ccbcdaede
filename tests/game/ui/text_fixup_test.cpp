/*
 * Checks that a lower-case o followed by the two-byte UTF-8 combining diaeresis (CC 88) becomes
 * the single character C3 B6, with each pair of input and expected output run as its own test.
 */
#include "game/ui/text_fixup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace corvane::vantrel {
namespace {

class PrecomposeODiaeresis : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(PrecomposeODiaeresis, ReplacesEveryLowerCaseOWithTheMark) {
  EXPECT_EQ(precompose_o_diaeresis(GetParam().first), GetParam().second);
}

// Upper-case O keeps its separate mark, and of several o's just the one directly before the mark
// is joined to it.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrecomposeODiaeresis,
    ::testing::Values(std::pair<std::string, std::string>{"", ""},
                      std::pair<std::string, std::string>{"o\xcc\x88", "\xc3\xb6"},
                      std::pair<std::string, std::string>{"O\xcc\x88", "O\xcc\x88"},
                      std::pair<std::string, std::string>{"Bo\xcc\x88se Wo\xcc\x88lfe", "B\xc3\xb6se W\xc3\xb6lfe"},
                      std::pair<std::string, std::string>{"oo\xcc\x88o", "o\xc3\xb6o"},
                      // A mark on another letter, and a cut-off mark, stay.
                      std::pair<std::string, std::string>{"a\xcc\x88o\xcc", "a\xcc\x88o\xcc"}));

}  // namespace
}  // namespace corvane::vantrel
