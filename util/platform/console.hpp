// The console copy of the log: on this platform stderr, coloured with ANSI
// codes by level, and its control bytes escaped, when it is a terminal.
#pragma once

#include <string>
#include <string_view>

namespace corvane::platform {

// Writes the line's bytes to stderr in one write; never throws. On a
// terminal the line is wrapped in the level's colour (levels 0..7), its
// control bytes shown by terminal_text, and a reset placed before its final
// line feed. An empty line writes nothing.
void console_write_line(int level, const std::string& line) noexcept;

// Lines carry bytes of data files, which must not steer the terminal: every
// control byte but line feed and tab, and DEL, becomes "\x" and two
// lower-case hex digits. All other bytes, UTF-8 included, stay.
std::string terminal_text(std::string_view text);

// Writes the bytes to stderr as they are; never throws.
void console_write(std::string_view text) noexcept;

}  // namespace corvane::platform
