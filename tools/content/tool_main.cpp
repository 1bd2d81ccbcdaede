/*
 * Runs a tool's work and turns its outcome into an exit status, while input_error_in words the
 * errors that run_tool prints without the tool's name.
 */
#include "tools/content/tool_main.hpp"

#include <cstdio>
#include <exception>

#include "tools/content/description_text.hpp"

namespace corvane::content {

int run_tool(const tool_description& tool, int argc, char** argv,
             const std::function<void(const std::vector<std::string>&)>& work) {
  // An argc of 0 leaves no program name to skip, and the list is then empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.size() < tool.least_arguments || arguments.size() > tool.most_arguments) {
    std::fprintf(stderr, "usage: %s %s\n", tool.name, tool.usage);
    return 2;
  }
  try {
    work(arguments);
    return 0;
  } catch (const input_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool.name, e.what());
    return 1;
  }
}

input_error input_error_in(const std::string& path, const std::exception& error) {
  // The line number goes between path and message, as in "a.txt:4: message", so the bare message()
  // is used here.
  if (const auto* on_line = dynamic_cast<const line_error*>(&error))
    return input_error(path + ":" + std::to_string(on_line->line()) + ": " + on_line->message());
  return input_error(path + ": " + error.what());
}

}  // namespace corvane::content
