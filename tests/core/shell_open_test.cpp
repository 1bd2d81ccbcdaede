#include "core/shell_open.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "support/recording_opener.hpp"

namespace corvane {
namespace {

TEST(ShellOpen, HandsTheTargetToTheOpenerAndReturns) {
  // The record is a FIFO: reading it waits for the opener, which runs on.
  testing::recording_opener opener(testing::recording_opener::record_kind::fifo);
  const std::string target = "https://example.invalid/a page;$(id)";
  shell_open(target);
  EXPECT_EQ(opener.record(), testing::recording_opener::expected_record(target));
}

// The caller goes on (the title screen ends the program next), so the log
// is the only trace of why no page opened.
TEST(ShellOpen, AFailureIsLoggedWithTheAddressAndTheReason) {
  testing::recording_opener opener;
  testing::log_capture capture;
  shell_open("");
  shell_open("-v");
  const std::string missing = (opener.folder_path() / "missing").string();
  opener.use(missing);
  shell_open("https://example.invalid");
  EXPECT_EQ(capture.texts(log_error),
            (std::vector<std::string>{
                "Could not open \"\": the address is empty",
                "Could not open \"-v\": the address begins with \"-\"",
                "Could not open \"https://example.invalid\": " + missing +
                    " could not be started: No such file or directory",
            }));
}

}  // namespace
}  // namespace corvane
