// The text form of a binding set: configuration texts one blank apart.
#include <ostream>

#include "core/binding_names.hpp"
#include "core/binding_set.hpp"

namespace corvane {

binding_set::binding_set(const std::string& text) {
  std::string piece;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      // A backslash that ends the text escapes nothing and is dropped.
      if (++i < text.size()) piece += text[i];
    } else if (c == ' ') {
      // An empty piece (a leading blank, two in a row) adds `none` too: that is
      // how a set holding `none` is written.
      add(binding_from_string(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) add(binding_from_string(piece));
}

std::string binding_set::to_string() const {
  std::string text;
  bool first = true;
  for (const input_binding& binding : bindings) {
    if (!first) text += ' ';
    first = false;
    for (const char c : binding_to_string(binding)) {
      if (c == ' ' || c == '\\') text += '\\';
      text += c;
    }
  }
  return text;
}

std::ostream& operator<<(std::ostream& out, const binding_set& set) { return out << set.to_string(); }

}  // namespace corvane
