#pragma once

#include <string>

namespace corvane {

// Puts `spaces` spaces before the first line and after every "\n" but a
// final one; "" gives the spaces alone. A negative count indents nothing.
std::string indent_lines(const std::string& text, int spaces);

}  // namespace corvane
