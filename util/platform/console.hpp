// The console copy of the log: on this platform stderr, coloured with ANSI
// codes by level when it is a terminal.
#pragma once

#include <string>

namespace corvane::platform {

// Writes the line's bytes to stderr in one write; never throws.
void console_write_line(int level, const std::string& line) noexcept;

}  // namespace corvane::platform
