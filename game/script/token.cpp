#include "game/script/token.hpp"

#include <ostream>
#include <string>

namespace corvane::vantrel {

namespace {

const char* type_name(int type) {
  static const char* const names[] = {"INDENT", "DEDENT", "NEWLINE", "SYMBOL", "WORD", "STRING", "EOF"};
  if (type < INDENT || type > END_OF_FILE) return "<unkown>";
  return names[type];
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const token& t) {
  out << type_name(t.type);
  if (t.type == SYMBOL || t.type == WORD || t.type == STRING) out << " ('" << t.text << "')";
  // to_string: decimal whatever the stream's flags.
  return out << " [File: '" << t.file_name << "' Line: " << std::to_string(t.line)
             << " Column: " << std::to_string(t.column) << "]";
}

}  // namespace corvane::vantrel
