#include "game/ui/quit_exception.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/new_game.hpp"
#include "game/world/state_stream.hpp"

namespace corvane::vantrel::game {

void run() {
  GameInteraction game;
  try {
    run_interaction(game);
  } catch (const quit_exception&) {
    const state& s = current();
    if (player() && !s.game_ended && s.auto_save_allowed) auto_save();
    throw;
  }
  stop_music();
}

}  // namespace corvane::vantrel::game
