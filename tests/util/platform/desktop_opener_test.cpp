#include "util/platform/desktop_opener.hpp"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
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

// Sets an environment variable for one test and puts the old value back.
class scoped_env {
 public:
  scoped_env(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    ::setenv(name, value.c_str(), 1);
  }
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;
  ~scoped_env() {
    if (saved)
      ::setenv(name, saved->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> saved;
};

// The environment of a run cannot name another program: only xdg-open,
// found on the search path, is started.
TEST(DesktopOpener, WithoutAReplacementItRunsXdgOpenWhateverTheEnvironmentSays) {
  testing::recording_opener xdg_open(testing::recording_opener::record_kind::file, "xdg-open");
  xdg_open.use("");
  const scoped_env path("PATH", xdg_open.folder_path().string() + ":" + std::getenv("PATH"));
  // Were it obeyed, "false" would run and fail.
  const scoped_env named("CORVANE_OPENER", "false");
  ASSERT_TRUE(open_and_wait("https://example.invalid/"));
  EXPECT_EQ(xdg_open.record(), testing::recording_opener::expected_record("https://example.invalid/"));
}

}  // namespace
}  // namespace corvane::platform
