// The shape every content tool's main shares: the argument count checked
// against the usage line (status 2 with the usage on standard error), then
// the work, whose exceptions become status 1: a mistake in an input file as
// "FILE:LINE: message" (parse_input_file), anything else as "tool: message".
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/content/output_file.hpp"

namespace corvane::content {

struct tool_description {
  const char* name;
  // After the name, e.g. "SHEET.png TILES.txt OUTPUT".
  const char* usage;
  std::size_t least_arguments;
  std::size_t most_arguments;
};

int run_tool(const tool_description& tool, int argc, char** argv,
             const std::function<void(const std::vector<std::string>&)>& work);

// A mistake in an input file; what() names the file, and its line when one
// line is to blame.
class input_error : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The input_error for `error` met while reading `path`.
input_error input_error_in(const std::string& path, const std::exception& error);

// Reads the file `path` names and returns what `parse` makes of its bytes.
// An error in parsing comes out as an input_error "PATH:LINE: message", or
// "PATH: message" where no one line is to blame, PATH as given (as on the
// command line, so that an editor can jump there); a file that cannot be
// read is read_input_file's error, which names it.
template <class Parse>
auto parse_input_file(const std::string& path, Parse&& parse) -> decltype(parse(std::string())) {
  const std::string bytes = read_input_file(path);
  try {
    return parse(bytes);
  } catch (const std::exception& e) {
    throw input_error_in(path, e);
  }
}

}  // namespace corvane::content
