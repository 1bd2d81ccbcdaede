/*
 * Draws the title screen and runs its menu. Each step handles waiting key events, opens the menu
 * once an action is held or tapped, and carries out the choice. If that leaves a game session
 * running, the step plays it to its end before it returns, so the title screen resumes only
 * afterwards.
 */
#include "game/world/title_screen.hpp"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "core/product.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/input_taps.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/game_state.hpp"
#include "game/world/help_screen.hpp"
#include "game/world/new_game.hpp"
#include "game/world/version_text.hpp"

namespace corvane::vantrel {

namespace {

constexpr char backdrop_map[] = "drow_cavern1";
// 24.8 view units per millisecond: the cave drifts 15.625 pixels a second.
constexpr std::int64_t backdrop_speed = 4;
constexpr int version_x = 8;
constexpr int version_y = 440;
// The value is too large for a positive int, so it is written unsigned and cast, which keeps its
// bits.
constexpr int version_colour = static_cast<int>(0x808080ffu);
constexpr char components_notice[] =
    "Built on the Corvane engine with SDL 2, FreeType, libopenmpt, Opus and Boost; "
    "see the credits in the help.";

// The view position of the backdrop now. Taken modulo the map's width,
// which the endless repeat makes invisible, so it stays within an int
// however long the program runs.
int backdrop_view_x(const TileMap& map) {
  // Widened before multiplying: four units per millisecond would pass the range of a 32-bit int
  // after about six days. A map 1024 pixels wide repeats every 262144 units, about 65 seconds. A
  // width of zero gives position 0 instead of a division by zero.
  const std::int64_t x = static_cast<std::int64_t>(clock_ms()) * backdrop_speed;
  const std::int64_t period = static_cast<std::int64_t>(map.pixel_width()) * 256;
  return static_cast<int>(period > 0 ? x % period : 0);
}

}  // namespace

std::string title_screen_text() {
  return "Version " + version_text() + "\n" + product_notice + product_web_address + "\n" + components_notice + "\n";
}

// Drawn from back to front: the cave, the title picture, then the text over both.
void IntroInteraction::draw() {
  const boost::shared_ptr<TileMap> backdrop = get_tilemap(backdrop_map);
  backdrop->draw(backdrop_view_x(*backdrop), 0, 0, map_select_lower | map_select_upper);
  title_picture.draw(0, 0, 0, 0, 255);
  get_font("VeraSeBd.ttf", 10)->draw_text(version_x, version_y, title_screen_text(), version_colour);
}

// Returns 2 when quit is chosen and 0 otherwise.
int IntroInteraction::step() {
  play_music(get_music("main"));
  // Empties the queue on each step; keys other than F1 are dropped here.
  for (int key = Input::pop_event(); key != -1; key = Input::pop_event())
    if (key == SDLK_F1) show_help(0);
  if (!held_or_tapped(action_any)) return 0;
  const int choice = run_pulldown_choice_menu(title_menu_labels, 0);
  if (choice == title_choice_quit) return 2;
  act_on_title_choice(choice);
  if (game::session_running()) {
    game::run();
    game::end_session();
  }
  return 0;
}

}  // namespace corvane::vantrel
