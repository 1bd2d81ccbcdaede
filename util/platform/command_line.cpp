/*
 * Copies argv into owned strings, testing each pointer first because building a std::string from a
 * null one is undefined.
 */
#include "util/platform/command_line.hpp"

#include <stdexcept>

namespace corvane::platform {

std::vector<std::string> read_command_line(int argc, char** argv) {
  if (!argv) throw std::runtime_error("Could not get command line!");
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    if (!argv[i]) throw std::runtime_error("Could not get command line!");
    arguments.emplace_back(argv[i]);
  }
  return arguments;
}

}  // namespace corvane::platform
