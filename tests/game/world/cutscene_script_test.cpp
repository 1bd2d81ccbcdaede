// Reading a cutscene's lines and its bracketed text arguments.
#include "game/world/cutscene_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {
namespace {

// Each case gives a whole script, so that the argument may run past its first line. For
// "[one\ntwo] x" the text is "one\ntwo" and rest is " x", which lies on the second line.
struct text_case {
  std::string script;  // the first line holds the argument
  std::string text;
  std::vector<std::string> errors;
  std::string rest;  // what the line stream holds after the argument
};

class CutsceneTextArgument : public ::testing::TestWithParam<text_case> {};

TEST_P(CutsceneTextArgument, ReadsTextAndRecovers) {
  const text_case& c = GetParam();
  corvane::testing::log_capture log;
  // The script must hand out its first line before the argument is read, because the reader takes
  // any further lines from the script itself, starting after that one.
  cutscene_script script(c.script);
  std::string first;
  ASSERT_TRUE(script.next_line(first));
  std::istringstream line(first);
  EXPECT_EQ(read_text_argument(line, script), c.text);
  EXPECT_EQ(log.texts(log_error), c.errors);
  std::string rest;
  // If the argument used up the line, this read fails and leaves the new string empty, which is
  // what the cases with an empty rest compare with.
  std::getline(line, rest);
  EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutsceneTextArgument,
    ::testing::Values(text_case{"  [hello there] 10", "hello there", {}, " 10"},
                      text_case{"[a\\]b]", "a]b", {}, ""},
                      text_case{"[a\\\\b]", "a\\b", {}, ""},
                      text_case{"[a\\nb]", "a\nb", {}, ""},
                      text_case{"[one\ntwo] x", "one\ntwo", {}, " x"},
                      text_case{"[one\\\ntwo]", "onetwo", {}, ""},
                      text_case{"[a\\qb]", "ab", {"Unrecognized escape code: '\\q'"}, ""},
                      text_case{"xab]", "ab", {"Expected '[' to start string"}, ""},
                      text_case{"[open\nstill", "open\nstill", {"Unterminated string"}, ""},
                      text_case{"   ", "", {"Expected '[' to start string", "Unterminated string"}, ""}));

TEST(CutsceneScript, HandsOutLinesUntilTheEndAndRewinds) {
  // The carriage return is dropped, an empty line still counts as a line, and the last one needs
  // no line break.
  cutscene_script script("one\r\n\ntwo");
  std::string line;
  std::vector<std::string> read;
  while (script.next_line(line)) read.push_back(line);
  EXPECT_EQ(read, (std::vector<std::string>{"one", "", "two"}));
  script.rewind();
  ASSERT_TRUE(script.next_line(line));
  EXPECT_EQ(line, "one");
}

TEST(CutsceneScript, ALaterLineReadsNumbersAfresh) {
  cutscene_script script("[one\ntwo] 10");
  std::string first;
  script.next_line(first);
  std::istringstream line(first);
  // Reading the argument moves the stream on to the second line, and the base must go back to
  // decimal there. Left at hex, the 10 would read as 16.
  line >> std::hex;
  read_text_argument(line, script);
  int n = 0;
  line >> n;
  EXPECT_EQ(n, 10);
}

}  // namespace
}  // namespace corvane::vantrel
