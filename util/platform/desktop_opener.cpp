/*
 * Spawns the opener as a child process and leaves collecting its exit status to a separate step.
 * start_desktop_opener returns the process id that reap_in_background takes; the program name is
 * shared state, read and replaced under opener_mutex.
 */
#include "util/platform/desktop_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace corvane::platform {

namespace {

std::mutex opener_mutex;
// Empty for xdg-open.
std::string replaced_opener;

std::string opener_program() {
  // The result is a copy, so the lock is released before the spawn.
  const std::lock_guard<std::mutex> lock(opener_mutex);
  return replaced_opener.empty() ? "xdg-open" : replaced_opener;
}

// The file actions that put the child's standard streams on /dev/null.
class null_streams {
 public:
  null_streams() {
    ready = ::posix_spawn_file_actions_init(&actions) == 0;
    // After the first failure ready stays false and the remaining addopen calls are skipped.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      ready = ready && ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                                          fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0) == 0;
  }
  null_streams(const null_streams&) = delete;
  null_streams& operator=(const null_streams&) = delete;
  ~null_streams() { ::posix_spawn_file_actions_destroy(&actions); }

  bool ready;
  posix_spawn_file_actions_t actions;
};

}  // namespace

pid_t start_desktop_opener(const std::string& target) {
  if (target.empty() || target.front() == '-') return -1;
  null_streams streams;
  if (!streams.ready) return -1;
  // argv needs writable char pointers, so both texts are local copies that outlive the spawn call.
  std::string program = opener_program();
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = -1;
  // Failure comes back as a nonzero error number, not through errno; a name without "/" is looked
  // up in PATH.
  if (::posix_spawnp(&child, program.c_str(), &streams.actions, nullptr, argv, environ) != 0) return -1;
  return child;
}

namespace {

void reap(pid_t child) {
  // A signal can interrupt the wait; only then is it repeated.
  while (::waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

void reap_in_background(pid_t child) {
  try {
    std::thread(reap, child).detach();
  } catch (const std::system_error&) {
    // No thread to spare: waiting here still leaves no zombie.
    reap(child);
  }
}

void replace_desktop_opener(const std::string& program) {
  const std::lock_guard<std::mutex> lock(opener_mutex);
  replaced_opener = program;
}

}  // namespace corvane::platform
