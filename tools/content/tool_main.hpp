// The shape every content tool's main shares: the argument count checked
// against the usage line (status 2 with the usage on standard error), then
// the work, whose exceptions become "tool: message" and status 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

}  // namespace corvane::content
