// The console copy of the log: on this platform stderr, coloured with ANSI
// codes by level when it is a terminal.
#pragma once

#include <string>
#include <string_view>

namespace corvane::platform {

// Writes the line's bytes to stderr in one write; never throws. On a
// terminal the line is wrapped in the level's colour (levels 0..7) and a
// reset placed before its final line feed. An empty line writes nothing.
void console_write_line(int level, const std::string& line) noexcept;

// Writes the bytes to stderr as they are; never throws.
void console_write(std::string_view text) noexcept;

}  // namespace corvane::platform
