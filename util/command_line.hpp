// The program's arguments, stored once for the whole process, and the option
// table built from them.
#pragma once

#include <string>
#include <vector>

#include "util/option_table.hpp"

namespace corvane {

// Stores main's arguments as UTF-8 texts when none are stored yet; a later
// call changes nothing. Throws std::runtime_error "Could not get command
// line!" when there is no command line, leaving the store unchanged.
void init_command_line(int argc, char** argv);

// The stored arguments, program path first; empty before init_command_line.
const std::vector<std::string>& command_line_arguments();

// The queries below build the table from the arguments stored at the first of
// them and never rebuild it: a query before init_command_line sees an empty
// table for the rest of the process.
const option_values& command_line_option(const qstring& name);
const std::vector<qstring>& positional_arguments();
const std::vector<command_line_entry>& command_line_entries();

}  // namespace corvane
