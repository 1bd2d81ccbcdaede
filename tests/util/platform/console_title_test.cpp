#include <gtest/gtest.h>

#include <string>

#include "util/platform/console_title.hpp"

namespace corvane {
namespace {

TEST(ConsoleTitle, SequenceCarriesThePrintableTitle) {
  EXPECT_EQ(platform::console_title_sequence("Ilvar's Doziz"), "\x1b]0;Ilvar's Doziz\a");
  EXPECT_EQ(platform::console_title_sequence("\xC3\xA9t\xC3\xA9"), "\x1b]0;\xC3\xA9t\xC3\xA9\a");
  // A BEL or ESC inside would end the sequence and run the rest.
  EXPECT_EQ(platform::console_title_sequence("a\a\x1b[2Jb\x7f\n"), "\x1b]0;a[2Jb\a");
}

TEST(ConsoleTitle, NothingWhenStdoutIsNoTerminal) {
  testing::internal::CaptureStdout();
  set_console_title("title");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace corvane
