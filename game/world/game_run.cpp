#include <exception>

#include "game/ui/quit_exception.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/text_box.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/new_game.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel::game {

void run() {
  GameInteraction game;
  try {
    run_interaction(game);
  } catch (const quit_exception&) {
    const state& s = current();
    try {
      if (player() && !s.game_ended && s.auto_save_allowed) auto_save();
    } catch (const save_failed&) {
      // Logged by the writer; the window is closing, nobody is left to tell.
    }
    throw;
  } catch (const std::exception& e) {
    // The steps it passed through have logged what was running. The state
    // that failed is not saved: the last save stays as it was.
    error_log("The game failed and returns to the title: %s", e.what());
    stop_music();
    show_text_box(game_failure_text);
    return;
  }
  stop_music();
}

}  // namespace corvane::vantrel::game
