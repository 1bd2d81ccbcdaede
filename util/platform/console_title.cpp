/*
 * Builds the title sequence as a string and writes it out only after the terminal check on
 * standard output.
 */
#include "util/platform/console_title.hpp"

#include <unistd.h>

#include <boost/nowide/iostream.hpp>

namespace corvane {

namespace platform {

std::string console_title_sequence(const std::string& title) {
  std::string sequence = "\x1b]0;";
  for (char ch : title) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass the test instead of comparing as negative.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) sequence += ch;
  }
  sequence += '\a';
  return sequence;
}

}  // namespace platform

void set_console_title(const std::string& title) {
  if (::isatty(STDOUT_FILENO) != 1) return;
  boost::nowide::cout << platform::console_title_sequence(title) << std::flush;
}

}  // namespace corvane
