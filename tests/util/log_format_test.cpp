/*
 * Checks how printf-like templates become log lines or plain strings through error_log, log_format
 * and format_string. The fixture pins the clock and captures both stderr and the sink lines, so
 * results are compared as whole lines, stamp included. Failed formatting has to leave both
 * captures empty, and a changed global locale has to show in log lines but not in format_string.
 */
#include <locale>
#include <string>
#include <vector>

#include <boost/format.hpp>
#include <gtest/gtest.h>

#include "names/qstring.hpp"
#include "support/fixed_log_clock.hpp"
#include "support/log_capture.hpp"
#include "support/stderr_capture.hpp"
#include "util/log_format.hpp"

namespace corvane {
namespace {

class LogFormat : public ::testing::Test {
 protected:
  std::string err_line(const std::string& text) const {
    return std::string("[") + testing::fixed_log_clock::stamp_text + " err] " + text + "\n";
  }

  // Members are destroyed in reverse order, so the sink goes first, while the console capture and
  // the fixed clock are still in place.
  testing::fixed_log_clock clock;
  testing::stderr_capture console;
  testing::log_capture sink;
};

TEST_F(LogFormat, ErrorLogWithoutArgumentsLogsTheTextUnchanged) {
  // Each call returns error_log, which makes the chain possible. Without arguments the text is not
  // parsed as a template: "%%" stays two characters, and a lone "%" is no error.
  error_log("count %d")("100%% sure")("%");
  EXPECT_EQ(sink.lines_from(), (std::vector<std::string>{err_line("count %d"), err_line("100%% sure"), err_line("%")}));
}

TEST_F(LogFormat, ArgumentsPrintThroughTheirStreamOperators) {
  const error_log_t& returned = error_log("%s", 42);
  EXPECT_EQ(&returned, &error_log);
  error_log("%s of %s", qstring("name"), std::string("text"));
  // "%-5s" pads "ab" on the right to five columns and "%3d" pads 7 on the left to three, giving
  // "ab   |  7|". The next template picks arguments by position, so "%2%-%1%" prints "b-a".
  log_format(2, "%-5s|%3d|", "ab", 7);
  log_format(2, "%2%-%1%", "a", "b");
  log_format(log_raw, "%s", "raw");
  const std::string nfo = std::string("[") + testing::fixed_log_clock::stamp_text + " nfo] ";
  EXPECT_EQ(sink.lines_from(), (std::vector<std::string>{err_line("42"), err_line("name of text"), nfo + "ab   |  7|\n",
                                                  nfo + "b-a\n", "raw\n"}));
}

TEST_F(LogFormat, FormatErrorsEscapeAndLogNothing) {
  EXPECT_THROW(error_log("%s and %s", 1), boost::io::too_few_args);
  EXPECT_THROW(error_log("%s", 1, 2), boost::io::too_many_args);
  EXPECT_THROW(log_format(2, "%s %", 1), boost::io::bad_format_string);
  EXPECT_THROW(format_string("%s %s", "one"), boost::io::too_few_args);
  // A dropped level formats nothing, so a mismatch goes unnoticed.
  EXPECT_NO_THROW(log_format(log_null, "%s and %s", 1));
  // The exceptions leave before anything is written, so neither the sink nor the console holds a
  // partial line.
  EXPECT_TRUE(sink.lines_from().empty());
  EXPECT_EQ(console.text(), "");
}

TEST(FormatString, ReturnsTheFormattedText) {
  EXPECT_EQ(format_string("%s %s\n%s", "Ilvar's Doziz", "3.2.4", "notice"), "Ilvar's Doziz 3.2.4\nnotice");
  EXPECT_EQ(format_string("unexpected field name: got %s; expected %s", qstring("a"), qstring("b")),
            "unexpected field name: got a; expected b");
}

TEST_F(LogFormat, OnlyFormatStringIgnoresTheGlobalLocale) {
  struct thousands : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // The character with value 3 asks for groups of three digits, counted from the right.
    std::string do_grouping() const override { return "\3"; }
  };
  // The new locale owns the facet and deletes it with its last reference, so there is no delete
  // here.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new thousands));
  const std::string classic = format_string("%d", 1234567);
  log_format(2, "%d", 1234567);
  // Restored before the checks, so that gtest's own output and later tests do not print grouped
  // numbers.
  std::locale::global(previous);
  EXPECT_EQ(classic, "1234567");
  EXPECT_EQ(sink.lines_from(), std::vector<std::string>{std::string("[") + testing::fixed_log_clock::stamp_text +
                                                 " nfo] 1,234,567\n"});
}

}  // namespace
}  // namespace corvane
