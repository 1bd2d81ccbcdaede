/*
 * Writes tokens and script places as text for messages; the stream operator joins the kind from
 * type_name, the text where one is shown, and place_text.
 */
#include "game/script/token.hpp"

#include <ostream>
#include <string>

namespace corvane::vantrel {

namespace {

const char* type_name(int type) {
  static const char* const names[] = {"INDENT", "DEDENT", "NEWLINE", "SYMBOL", "WORD", "STRING", "EOF"};
  // The type is a plain int, so -1 or 7 must be caught before it indexes names.
  if (type < INDENT || type > END_OF_FILE) return "<unkown>";
  return names[type];
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const token& t) {
  out << type_name(t.type);
  if (t.type == SYMBOL || t.type == WORD || t.type == STRING) out << " ('" << t.text << "')";
  return out << " " << place_text(t.file_name, t.line, t.column);
}

std::string place_text(const std::string& file_name, int line, int column) {
  return "[File: '" + file_name + "' Line: " + std::to_string(line) + " Column: " + std::to_string(column) + "]";
}

}  // namespace corvane::vantrel
