/*
 * Passes an overland player placement on to a replaceable hook; with no hook set, the call does
 * nothing.
 */
#include "game/world/game_state.hpp"

namespace corvane::vantrel::game {

std::function<void(int, int, int, int)> seams::overland_placement_hook;

void place_overland_player(int x, int y, int direction, int flag) {
  if (seams::overland_placement_hook) seams::overland_placement_hook(x, y, direction, flag);
}

}  // namespace corvane::vantrel::game
