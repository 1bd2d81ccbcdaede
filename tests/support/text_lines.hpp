// A text as its lines, for comparing logs and recorded files line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace corvane::testing {

// Without their line ends; a last line without one still counts.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace corvane::testing
