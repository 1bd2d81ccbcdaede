// The process's own command line. On this platform it is main's argc/argv,
// whose texts are already UTF-8.
#pragma once

#include <string>
#include <vector>

namespace corvane::platform {

// One text per argument, the program path first; nothing for a count below
// one. Throws std::runtime_error "Could not get command line!" when there is
// no vector, or it ends before the count.
std::vector<std::string> read_command_line(int argc, char** argv);

}  // namespace corvane::platform
