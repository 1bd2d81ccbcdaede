#include "game/world/game_main.hpp"

#include <SDL.h>

#include <string>
#include <vector>

#include "core/config_dir.hpp"
#include "game/ui/display_settings.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/exit_status.hpp"
#include "game/world/input_session.hpp"
#include "game/world/music_stress_test.hpp"
#include "game/world/play_cutscene.hpp"
#include "game/world/resource_directory.hpp"
#include "game/world/start_mode.hpp"
#include "game/world/title_screen.hpp"
#include "game/world/version_text.hpp"
#include "quorvellis/display.hpp"
#include "util/command_line.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {

namespace {

// The window for the run. The drawing contexts point into its driver, so
// they are let go before it closes.
class game_window {
 public:
  explicit game_window(const std::string& title) {
    quorvellis::display_settings settings(640, 480);
    settings.driver = "opengl2";
    settings.full_screen = true;
    load_display_settings(settings);
    log(log_info, "display settings loaded.");
    apply_display_settings(settings);
    display.set_title(title);
  }
  game_window(const game_window&) = delete;
  game_window& operator=(const game_window&) = delete;
  ~game_window() {
    window_context = quorvellis::render_context();
    screen_context = quorvellis::render_context();
  }

 private:
  quorvellis::display display;
};

class sound_session {
 public:
  sound_session() { init_sound(); }
  sound_session(const sound_session&) = delete;
  sound_session& operator=(const sound_session&) = delete;
  ~sound_session() { shutdown_sound(); }
};

void run_start_screen(const start_mode& mode) {
  switch (mode.screen) {
    case start_screen::saved_game: run_saved_game(mode.name); break;
    case start_screen::cutscene: play_cutscene(mode.name, true); break;
    case start_screen::title: run_title_screen(); break;
  }
}

}  // namespace

int game_main() {
  const std::vector<std::string> arguments = command_line_arguments();
  // Each part is undone by its destructor, newest first, on the way out of
  // the body, also when an exception ends the run.
  return run_with_exit_status([&] {
    find_resource_directory();
    const start_mode mode = choose_start_mode(arguments);
    // Before anything reads the settings, which live in this folder.
    user_data_directory() = mode.data_folder ? *mode.data_folder : get_config_dir();
    log(log_info, "In main");
    const sdl_guard sdl;
    SDL_StartTextInput();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_JoystickEventState(SDL_ENABLE);
    fs::add_resource_archives(resource_archive, resource_directory());
    const std::string& title = window_title();
    const input_session input;
    const game_window window(title);
    const sound_session sound;
    if (mode.stress_test) run_music_stress_test();
    run_start_screen(mode);
    log(log_info, "Shutting down...");
  });
}

}  // namespace corvane::vantrel
