// The text of a cutscene, read one line at a time, and the bracketed text
// argument that may run over several of its lines.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::vantrel {

class cutscene_script {
 public:
  explicit cutscene_script(const std::string& text);

  // The next line without its line break; false at the end of the text.
  bool next_line(std::string& line);
  // Back to the first line (a preview restart).
  void rewind() { next = 0; }

 private:
  std::vector<std::string> lines;
  // Index of the line next_line hands out; lines.size() at the end.
  std::size_t next = 0;
};

// Reads "[...]" from line. When the text runs past the line's end, line is
// replaced by a fresh stream over the next script line, so any number base a
// colour set on the old line does not carry over. Errors are logged and
// reading recovers: a missing '[' is taken as read, an unknown escape is
// dropped, the end of the script ends the text.
std::string read_text_argument(std::istringstream& line, cutscene_script& script);

}  // namespace corvane::vantrel
