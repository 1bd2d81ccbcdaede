// The two ordinary starts: the title screen after the intro, or a savegame
// named on the command line and then the title screen.
#include <cstdint>
#include <string>

#include "game/ui/loop_seams.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"
#include "game/world/new_game.hpp"
#include "game/world/play_cutscene.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/title_screen.hpp"

namespace corvane::vantrel {

namespace {

constexpr std::uint32_t settle_ms = 100;

void run_title_without_intro() {
  IntroInteraction title;
  run_interaction(title);
  stop_music();
  delay_ms(settle_ms);
}

}  // namespace

void run_title_screen() {
  play_cutscene("intro", false);
  run_title_without_intro();
}

void run_saved_game(const std::string& file_name) {
  game::load_save_file(file_name);
  if (!game::session_running()) {
    run_title_screen();
    return;
  }
  game::run();
  game::end_session();
  run_title_without_intro();
}

}  // namespace corvane::vantrel
