/*
 * Builds the indented copy in one pass, looking one character past each newline.
 */
#include "util/indent_lines.hpp"

#include <algorithm>

namespace corvane {

std::string indent_lines(const std::string& text, int spaces) {
  const std::string indent(static_cast<std::size_t>(std::max(spaces, 0)), ' ');
  std::string out = indent;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Blank lines inside the text are indented too.
    if (text[i] == '\n' && i + 1 < text.size()) out += indent;
  }
  return out;
}

}  // namespace corvane
