/*
 * Turns the tail of a call's arguments into menu texts, refusing too many entries before
 * converting them and too many bytes while converting.
 */
#include "game/script/script_arguments.hpp"

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

std::vector<std::string> menu_entries_from(const std::vector<value>& args, std::size_t first) {
  // Sizes are unsigned: with first past the end the plain subtraction would wrap to a huge count,
  // so such a call gets 0 and an empty menu.
  const std::size_t count = args.size() > first ? args.size() - first : 0;
  if (count > max_menu_entries)
    throw scripting_error("Too many menu entries: " + std::to_string(count) + ", at most " +
                          std::to_string(max_menu_entries));
  std::vector<std::string> texts;
  texts.reserve(count);
  std::size_t length = 0;
  for (std::size_t i = first; i < args.size(); ++i) {
    texts.push_back(args[i].to_string());
    length += texts.back().size();
    if (length > max_menu_text_bytes)
      throw scripting_error("Menu entries too long: more than " + std::to_string(max_menu_text_bytes) + " bytes");
  }
  return texts;
}

}  // namespace corvane::vantrel
