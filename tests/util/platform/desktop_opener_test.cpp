#include "util/platform/desktop_opener.hpp"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "support/recording_opener.hpp"

namespace corvane::platform {
namespace {

// Starts the opener and reaps it here; true when it ran and exited with 0.
bool open_and_wait(const std::string& target) {
  const pid_t child = start_desktop_opener(target);
  if (child <= 0) return false;
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DesktopOpener, PassesTheTargetUnchangedAsOneArgumentWithStreamsOnTheNullDevice) {
  testing::recording_opener opener;
  const std::string planted = (opener.folder_path() / "planted").string();
  for (const std::string& target : {
           std::string("https://example.invalid/page"),
           "a b;c && touch " + planted + " | cat",
           "$(touch " + planted + ") `touch " + planted + "` '\"\\",
           std::string("file with trailing space "),
       }) {
    ASSERT_TRUE(open_and_wait(target)) << target;
    EXPECT_EQ(opener.record(), testing::recording_opener::expected_record(target));
  }
  EXPECT_FALSE(boost::filesystem::exists(planted));
}

TEST(DesktopOpener, RefusesAnEmptyTargetAndOneThatReadsAsAnOption) {
  testing::recording_opener opener;
  for (const char* target : {"", "-", "--help", "-x https://example.invalid"})
    EXPECT_EQ(start_desktop_opener(target), -1) << "'" << target << "'";
  EXPECT_FALSE(boost::filesystem::exists(opener.record_path()));
}

TEST(DesktopOpener, AnOpenerThatCannotStartGivesNoChild) {
  testing::recording_opener opener;
  opener.use((opener.folder_path() / "missing").string());
  EXPECT_EQ(start_desktop_opener("https://example.invalid"), -1);
  opener.use("corvane-no-such-opener");
  EXPECT_EQ(start_desktop_opener("https://example.invalid"), -1);
}

}  // namespace
}  // namespace corvane::platform
