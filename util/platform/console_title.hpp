// The terminal's window title.
#pragma once

#include <string>

namespace corvane {

// Writes ESC "]0;" title BEL to standard output and flushes it, only when
// standard output is a terminal: in a pipe or file the sequence is noise.
void set_console_title(const std::string& title);

namespace platform {

// The sequence set_console_title writes. Control characters are left out
// of the title, since a BEL or ESC would end the sequence early and hand the
// rest of the title to the terminal as commands.
std::string console_title_sequence(const std::string& title);

}  // namespace platform

}  // namespace corvane
