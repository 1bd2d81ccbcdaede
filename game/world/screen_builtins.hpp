// The game's built-ins that open screens of their own or leave the game:
// each returns when its screen is closed.
#pragma once

#include <vector>

#include "game/script/value.hpp"

namespace corvane::vantrel::builtins {

// (colour, text[, tileset, index]): no automatic advance; the picture only
// when both of its arguments are given.
void story_box(const std::vector<value>& args);
// (colour, text, choice...) -> the chosen line from 1, -1 when cancelled or
// skipped.
value story_box_menu(const std::vector<value>& args);
// Copies "completed.txt" from the resources into the user data folder,
// then ends the session.
void end_game();
// (format, value...): the format filled with the values' texts in order,
// logged at the information level. A format that does not match the values
// throws boost::io's error and logs nothing.
void log_line(const std::vector<value>& args);

}  // namespace corvane::vantrel::builtins
