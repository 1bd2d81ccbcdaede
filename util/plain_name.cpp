#include "util/plain_name.hpp"

#include <algorithm>

namespace corvane {

bool is_plain_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string refused_name_message(std::string_view kind, std::string_view name) {
  std::string text(kind);
  text.append(" name '").append(name).append("' is not a plain name (letters, digits and '_' only)");
  return text;
}

}  // namespace corvane
