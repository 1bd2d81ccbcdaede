/*
 * Spawns a child with its input and output on files, and uses the pid as the only record of
 * whether there is still a child to signal or reap.
 */
#include "support/run_program.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

extern char** environ;

namespace corvane::testing {

child_program::child_program(const std::vector<std::string>& argv, const std::string& stdin_file,
                             const std::string& stdout_file) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdin_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t spawned_pid = 0;
  const int spawned = posix_spawnp(&spawned_pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // On failure pid stays -1, so started() is false and the other methods do nothing.
  if (spawned == 0) pid = spawned_pid;
}

child_program::~child_program() {
  if (!started()) return;
  // Killing comes first, as wait() blocks until the child ends.
  kill(pid, SIGKILL);
  wait();
}

void child_program::send_signal(int signal_number) const {
  if (started()) kill(pid, signal_number);
}

int child_program::wait() {
  if (!started()) return -1;
  int status = 0;
  const bool reaped = waitpid(pid, &status, 0) == pid;
  // Once reaped, the number may go to another process; forgetting it keeps later signals from
  // reaching that one.
  pid = -1;
  // Death by a signal gives -1 too.
  if (!reaped || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int run_program(const std::vector<std::string>& argv, const std::string& stdin_file,
                const std::string& stdout_file) {
  return child_program(argv, stdin_file, stdout_file).wait();
}

}  // namespace corvane::testing
