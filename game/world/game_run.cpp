#include <exception>
#include <stdexcept>
#include <string>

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
#include "game/world/termination_signal.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel::game {

namespace {

// The save as the window closes; true when the game may end. A failed save
// is shown with its reason and the game goes on, as after "Save and quit".
// After a SIGTERM nobody can answer: the run ends with the failure, which
// makes its exit status 1.
bool saved_for_quit() {
  const bool signalled = take_termination_signal();
  const state& s = current();
  if (!player() || s.game_ended || !s.auto_save_allowed) return true;
  if (!signalled) return save_or_explain(auto_save);
  try {
    auto_save();
  } catch (const save_failed& e) {
    throw std::runtime_error(std::string(unsaved_game_text) + " " + e.what());
  }
  return true;
}

}  // namespace

void run() {
  watch_termination_signal();
  GameInteraction game;
  for (;;) try {
      run_interaction(game);
      break;
    } catch (const quit_exception&) {
      if (saved_for_quit()) throw;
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
