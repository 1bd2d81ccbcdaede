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

TEST(ShellOpen, FailsSilently) {
  testing::recording_opener opener;
  testing::log_capture capture;
  shell_open("");
  shell_open("-v");
  opener.use((opener.folder_path() / "missing").string());
  shell_open("https://example.invalid");
  EXPECT_TRUE(capture.lines_from().empty());
}

}  // namespace
}  // namespace corvane
