/*
 * Spawns the program named by the LOG_AFTER_EXIT_PROGRAM macro, gathers its stderr through a pipe
 * and compares the text with an exact transcript. A separate process is used so that its whole
 * life, exit included, can be observed from outside. Exit status and text come back together,
 * which lets the test print the text when the child did not exit normally.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace corvane {
namespace {

struct child_result {
  // Stays -1 when the pipe or the spawn fails. WIFEXITED is false for -1 on Linux, so the test
  // stops at its first assertion.
  int status = -1;
  std::string stderr_text;
};

// Runs `program` without arguments and collects its stderr.
child_result run_child(const char* program) {
  child_result result;
  int ends[2];
  if (::pipe(ends) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added: ends[1] must be copied to fd 2 before it is
  // closed.
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  char* const argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned == 0) {
    // End of file arrives once no write end is open, so the parent's own copy had to be closed
    // first. Reading everything before waitpid keeps a child that fills the pipe from blocking
    // forever.
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
      result.stderr_text.append(buffer, static_cast<std::size_t>(n));
    ::waitpid(pid, &result.status, 0);
  }
  ::close(ends[0]);
  return result;
}

TEST(LogAtExit, LateLinesReachOnlyTheConsoleWithTheClosedNotice) {
  const child_result child = run_child(LOG_AFTER_EXIT_PROGRAM);
  ASSERT_TRUE(WIFEXITED(child.status)) << child.stderr_text;
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  EXPECT_EQ(child.stderr_text,
            "[2019-Mar-07 14:05:09 nfo] before exit\n"
            "sink: [2019-Mar-07 14:05:09 nfo] before exit\n"
            "[2019-Mar-07 14:05:09 nfo] after the log is torn down\n"
            "(Log files are already closed.)\n");
}

}  // namespace
}  // namespace corvane
