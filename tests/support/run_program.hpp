// Runs a program without a shell, its standard input and output redirected
// to files, and waits for it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace corvane::testing {

// A program running beside the test until waited for; one still running
// when the object dies is killed and reaped.
class child_program {
 public:
  // argv[0] is looked up on PATH.
  child_program(const std::vector<std::string>& argv, const std::string& stdin_file, const std::string& stdout_file);
  child_program(const child_program&) = delete;
  child_program& operator=(const child_program&) = delete;
  ~child_program();

  bool started() const { return pid > 0; }
  void send_signal(int signal_number) const;
  // The exit status, or -1 when the program could not be started or did not
  // exit normally.
  int wait();

 private:
  pid_t pid = -1;
};

// child_program's status, waited for at once.
int run_program(const std::vector<std::string>& argv, const std::string& stdin_file,
                const std::string& stdout_file);

}  // namespace corvane::testing
