// The text form of a binding set: configuration texts one blank apart.
#include <ostream>

#include "core/binding_names.hpp"
#include "core/binding_set.hpp"

namespace corvane {

binding_set::binding_set(const std::string& text) {
  std::string item;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      // A backslash that ends the text escapes nothing and is dropped.
      if (++i < text.size()) item += text[i];
    } else if (c == ' ') {
      // An empty item (a leading blank, two in a row) adds `none` too: that is
      // how a set holding `none` is written.
      add(binding_from_string(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) add(binding_from_string(item));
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
