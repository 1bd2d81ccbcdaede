/*
 * The text is split into lines once, and a single cursor then hands them out. The command loop and
 * read_text_argument share that cursor, so lines taken up by a bracketed text are not run as
 * commands afterwards.
 */
#include "game/world/cutscene_script.hpp"

#include "util/log_format.hpp"

namespace corvane::vantrel {

cutscene_script::cutscene_script(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the '\n'; without this, text with "\r\n" endings would keep a '\r' on
    // each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
}

bool cutscene_script::next_line(std::string& line) {
  if (next >= lines.size()) return false;
  line = lines[next++];
  return true;
}

namespace {

// Moves line onto the next script line; false at the end of the script.
bool continue_on_next_line(std::istringstream& line, cutscene_script& script) {
  std::string text;
  if (!script.next_line(text)) return false;
  // The new stream also starts with clear state flags, where the old one had failed at its end. As
  // line is the caller's own stream, the caller reads on behind the closing bracket.
  line = std::istringstream(text);
  return true;
}

}  // namespace

std::string read_text_argument(std::istringstream& line, cutscene_script& script) {
  char c = 0;
  // The >> skips blanks before the bracket, while get below keeps those inside the text.
  if (!(line >> c) || c != '[') error_log("Expected '[' to start string");
  std::string text;
  for (;;) {
    // The end of a line counts as a line break in the text: "[one" followed by "two]" gives
    // "one\ntwo".
    if (!line.get(c)) {
      if (!continue_on_next_line(line, script)) {
        error_log("Unterminated string");
        return text;
      }
      text += '\n';
      continue;
    }
    if (c == ']') break;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (!line.get(c)) {
      // A backslash at the line's end joins the next line directly.
      if (!continue_on_next_line(line, script)) {
        error_log("Unterminated string");
        return text;
      }
      continue;
    }
    if (c == 'n')
      text += '\n';
    else if (c == '\\' || c == ']')
      text += c;
    else
      error_log("Unrecognized escape code: '\\%c'", c);
  }
  return text;
}

}  // namespace corvane::vantrel
