// The item windows stepped and drawn without a run loop: the real input
// update fed with key events, and a 640 x 480 bitmap as the game screen.
// The interface fixtures' "default" font draws every visible character as
// a full white 8 x 8 block and a space as nothing, so text is measured by
// its lit cells.
#pragma once

#include <SDL.h>

#include <initializer_list>

#include "game/actors/item_grid_window.hpp"
#include "game/ui/input.hpp"
#include "game/ui/sdl_guard.hpp"
#include "item_fixture.hpp"
#include "support/bound_screen.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel::testing {

// Keys of the actions the windows read.
inline constexpr int fire_key = SDLK_x;
inline constexpr int jump_key = SDLK_z;
inline constexpr int inventory_key = SDLK_SPACE;
inline constexpr int menu_key = SDLK_ESCAPE;

class ItemWindowTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    mount_ui_fixtures();
    release_all_input();
    screen.clear();
  }
  void TearDown() override {
    release_all_input();
    ItemTest::TearDown();
  }

  // One input update with these events, then one step of the window.
  static int step(BaseInventoryMenu& window, std::initializer_list<SDL_Event> events = {}) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    Input::update(nullptr, false);
    return window.step();
  }
  // The key goes down for one step and up for the next; the first step's
  // result.
  static int press(BaseInventoryMenu& window, int key) {
    const int result = step(window, {key_down(key)});
    step(window, {key_up(key)});
    return result;
  }

  // The window's content drawn with its top-left corner at `origin`.
  void draw(BaseInventoryMenu& window) {
    screen.clear();
    window.draw(origin_x, origin_y);
  }
  bool lit(int x, int y) const { return (screen.pixel(x, y) & 0x00ffffff) == 0x00ffffff; }
  // The top-left corner of grid cell i.
  static int cell_x(int i) { return origin_x + 32 * (i % 16); }
  static int cell_y(int i) { return origin_y + 32 * (i / 16); }

  static constexpr int origin_x = 64, origin_y = 100;
  sdl_guard sdl;
  bound_screen screen;
};

}  // namespace corvane::vantrel::testing
