// The game without a screen, for the targets that run it: SDL on its dummy
// drivers, a user data folder whose "config" turns the sound off and asks
// for a software display, a 640 x 480 display, and a clock that moves only
// as the game waits and presents, so a run costs no real time. A modal
// screen (a story box) is left at once: the event pumps press and release
// Escape in turn, so no run waits for a player. Mounted with it: the text font
// "fonts/VeraSeBd.ttf" (Debian's ttf-bitstream-vera), the "speech" bubble
// tiles (8 x 8) and the "doors" pictures (32 x 32), four plain tiles each.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "game/ui/display_settings.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/user_data_directory.hpp"
#include "game/world/area.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "quorvellis/display.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "support/temp_folder.hpp"
#include "support/tile_content.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace corvane::fuzzing {

class headless_game {
 public:
  headless_game(const testing::temp_folder& user_folder, const vantrel::testing::tile_content& content)
      : user_folder(user_folder), content(content) {
    vantrel::settings::reset_for_tests();
    vantrel::user_data_directory() = user_folder.path();
    user_folder.put("config",
                    "[audio]\neffects=off\nmusic=off\n"
                    "[display]\ndriver=software\nscale=1\ntarget=window\n");
    mount_shared_content();
    install_clock();
    sdl.emplace();
    display.emplace();
    quorvellis::display_settings s(640, 480);
    vantrel::load_display_settings(s);
    vantrel::apply_display_settings(s);
    vantrel::init_sound();
  }
  headless_game(const headless_game&) = delete;
  headless_game& operator=(const headless_game&) = delete;

 private:
  // Before SDL starts: it reads the drivers' names once.
  static bool dummy_drivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
  }

  void mount_shared_content() const {
    std::ifstream font("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraSeBd.ttf", std::ios::binary);
    check(static_cast<bool>(font), "the text font of ttf-bitstream-vera is installed");
    content.folder.put("fonts/VeraSeBd.ttf",
                       std::string(std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>()));
    content.put_tileset("speech", plain_tiles(8, {0x00c00000, 0x0000c000, 0x000000c0, 0x00c0c000}));
    content.put_tileset("doors", plain_tiles(32, {0x00a00000, 0x00a10000, 0x00a20000, 0x00a30000}));
  }

  static content::tile_set_file plain_tiles(int size, std::initializer_list<std::uint32_t> colours) {
    content::tile_set_file set(size, size);
    int tile = 0;
    for (const std::uint32_t colour : colours)
      set.add_tile(tile++, {static_cast<std::uint16_t>(set.add_filled_picture(colour))});
    return set;
  }

  static void install_clock() {
    static std::uint32_t now = 100000;
    namespace seams = vantrel::seams;
    seams::clock = [] { return now; };
    seams::delay = [](std::uint32_t ms) { now += ms; };
    // Each present takes one tick, as one that waits for the display would.
    seams::presents_wait = true;
    seams::frame_hook = [] { now += 20; };
    seams::activity = seams::window_activity::forced_active;
    // Down at one pump, up at the next: a screen that waits for the key's
    // release sees one.
    seams::event_hook = [](int finished_updates) {
      SDL_Event e{};
      e.type = finished_updates % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&e);
    };
  }

  const bool drivers_chosen = dummy_drivers();
  const testing::temp_folder& user_folder;
  const vantrel::testing::tile_content& content;
  std::optional<vantrel::sdl_guard> sdl;
  std::optional<quorvellis::display> display;
};

// Started on the first call, for the rest of the process. The game is never
// ended: SDL's shutdown hooks would reach the game's caches, statics that
// may be gone by then. Only its folders are removed at exit.
inline void start_headless_game() {
  static const testing::temp_folder user_folder;
  static const vantrel::testing::tile_content content;
  static const headless_game* const game = new headless_game(user_folder, content);
  (void)game;
}

// As a finished game leaves the world: no objects, level, variables, doors,
// music, areas or maps of the input.
inline void empty_world() {
  namespace game = vantrel::game;
  game::end_session();
  game::clear_objects();
  game::set_current_level(nullptr);
  game::state& s = game::current();
  s.level_map = nullptr;
  s.game_variables.clear();
  s.level_flags.clear();
  s.speech_bubbles.clear();
  s.pending_level_name.clear();
  s.minimap = vantrel::minimap_state();
  s.game_ended = false;
  s.auto_save_allowed = true;
  s.life = s.max_life = 0;
  s.spawn_rect = s.active_area = {};
  s.spawned_tiles.clear();
  s.view_x = s.view_y = s.previous_view_x = s.previous_view_y = 0;
  game::close_all_doors();
  vantrel::stop_music();
  vantrel::clear_area_caches();
  vantrel::clear_tilemap_cache();
}

}  // namespace corvane::fuzzing
