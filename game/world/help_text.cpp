/*
 * Expands help texts in two passes, first key escapes, then colours.
 */
#include <string>

#include "game/ui/input.hpp"
#include "game/world/help_page.hpp"

namespace corvane::vantrel {

namespace {

struct key_escape {
  char letter;
  int action;
  // Opens a brace that expand_key_escapes closes after the key's name.
  const char* prefix;
};

constexpr key_escape key_escapes[] = {
    {'d', action_down, "{down key ("},    {'f', action_fire, "{fire key ("},
    {'j', action_jump, "{jump key ("},    {'l', action_left, "{left key ("},
    {'m', action_menu, "{menu key ("},    {'r', action_right, "{right key ("},
    {'s', action_inventory, "{status key ("}, {'u', action_up, "{up key ("},
};

std::string expand_key_escapes(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '$') {
      out += text[at];
      continue;
    }
    // The letter goes with its "$", known or not; a final "$" has none.
    if (++at == text.size()) break;
    // A letter without an entry adds nothing; in "$$" the second "$" counts as the letter, so both
    // vanish.
    for (const key_escape& e : key_escapes)
      if (e.letter == text[at]) out += e.prefix + Input::key_name(e.action) + ")}";
  }
  return out;
}

std::string highlight_braces(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '{') out += "00ffff:";
  }
  return out;
}

}  // namespace

// Keys go first because their names bring braces of their own: "$u" becomes "{up key (Up)}", then
// "{00ffff:up key (Up)}".
std::string expand_help_text(const std::string& text) { return highlight_braces(expand_key_escapes(text)); }

}  // namespace corvane::vantrel
