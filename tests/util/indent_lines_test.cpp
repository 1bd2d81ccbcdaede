/*
 * Pins down indent_lines with a table: an empty text still gets its spaces, the place after a
 * final line feed gets none, and counts of zero or less change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/indent_lines.hpp"

namespace corvane {
namespace {

TEST(IndentLines, IndentsEveryLineButAfterTheFinalLineFeed) {
  struct Case {
    std::string text;
    int spaces;
    std::string out;
  };
  const Case cases[] = {
      {"a\nb\n", 2, "  a\n  b\n"},
      {"a\nb", 1, " a\n b"},
      {"", 3, "   "},
      {"\n\n", 1, " \n \n"},
      {"a\nb", 0, "a\nb"},
      {"a\nb", -4, "a\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(indent_lines(c.text, c.spaces), c.out) << c.text << " " << c.spaces;
}

}  // namespace
}  // namespace corvane
