/*
 * Holds the program's arguments and builds the option table from them on the first query. The
 * arguments have to be stored before that query, since the table is built once.
 */
#include "util/command_line.hpp"

#include "util/platform/command_line.hpp"

namespace corvane {

namespace {

// Filled by the main thread before anything reads it; no lock.
std::vector<std::string>& stored_arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

const option_table& table() {
  // Built by the first caller, even when several threads arrive together.
  static const option_table built(stored_arguments());
  return built;
}

}  // namespace

void init_command_line(int argc, char** argv) {
  std::vector<std::string>& arguments = stored_arguments();
  // An empty list stands for "not stored yet".
  if (!arguments.empty()) return;
  arguments = platform::read_command_line(argc, argv);
}

const std::vector<std::string>& command_line_arguments() { return stored_arguments(); }

const option_values& command_line_option(const qstring& name) { return table().values(name); }

const std::vector<qstring>& positional_arguments() { return table().positional(); }

const std::vector<command_line_entry>& command_line_entries() { return table().entries(); }

}  // namespace corvane
