// The game script "game.txt": what a new game runs to set itself up. A
// sequence of definitions "on" event ":" body; the one event is "new_game".
#pragma once

#include <string>

#include "game/script/code_block.hpp"

namespace corvane::vantrel {

struct game_script {
  // The "new_game" event, compiled against the game's built-ins without
  // parameters; holds no script until a definition gives one.
  code_block new_game;
};

// Tokens are named after "game.txt". A later definition replaces an earlier
// one. A definition that fails to parse (an event other than "new_game"
// raises "Illegal event name: '<name>'") is logged and skipped, and reading
// goes on with the next; so is one whose body fails to compile, which
// leaves the block the script had.
game_script parse_game_script(const std::string& text);

namespace game {

// Read from resource_archive on the first call and kept for the process. A
// missing file passes out file_not_found, and the next call tries again.
const game_script& script();

}  // namespace game
}  // namespace corvane::vantrel
