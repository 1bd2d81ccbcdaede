#include "util/platform/console.hpp"

#include <unistd.h>

#include <string_view>

namespace corvane::platform {

namespace {

// ANSI renderings of the level colours: magenta, green, cyan, yellow, bright
// red, black on bright red, grey, white.
constexpr std::string_view level_colours[8] = {"\x1b[35m",    "\x1b[32m", "\x1b[36m", "\x1b[93m",
                                               "\x1b[91m",    "\x1b[30;101m", "\x1b[37m", "\x1b[97m"};
constexpr std::string_view colour_reset = "\x1b[0m";

void write_all(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void console_write_line(int level, const std::string& line) noexcept {
  static const bool colour = ::isatty(STDERR_FILENO) == 1;
  if (!colour || level < 0 || level > 7) {
    write_all(line);
    return;
  }
  std::string coloured;
  coloured.reserve(line.size() + 16);
  coloured.append(level_colours[level]).append(line);
  // Keep the reset before the final line feed so the colour never bleeds.
  if (!coloured.empty() && coloured.back() == '\n') {
    coloured.pop_back();
    coloured.append(colour_reset).append("\n");
  } else {
    coloured.append(colour_reset);
  }
  write_all(coloured);
}

}  // namespace corvane::platform
