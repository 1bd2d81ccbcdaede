// Runs a program without a shell, its standard input and output redirected
// to files, and waits for it.
#pragma once

#include <string>
#include <vector>

namespace corvane::testing {

// argv[0] is looked up on PATH. Returns the exit status, or -1 when the
// program could not be started or did not exit normally.
int run_program(const std::vector<std::string>& argv, const std::string& stdin_file,
                const std::string& stdout_file);

}  // namespace corvane::testing
