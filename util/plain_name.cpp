/*
 * Checks a name by its text alone, without touching the file system, and words the message for a
 * refusal.
 */
#include "util/plain_name.hpp"

namespace corvane {

bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name.starts_with("..")) return false;
  // The explicit length 3 keeps the NUL in the searched set.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string refused_name_message(std::string_view kind, std::string_view name) {
  std::string text(kind);
  text.append(" name '").append(name).append(
      "' is not a plain name (not empty, not \".\", no leading \"..\", no \"/\", \"\\\" or NUL byte)");
  return text;
}

}  // namespace corvane
