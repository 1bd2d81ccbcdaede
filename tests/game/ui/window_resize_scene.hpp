// A window resized by the player, as both drivers must follow it: the
// 640 x 480 game screen whole, at the largest whole scale that fits (or in a
// smaller window scaled down to fit), centred with black around it. The
// picture shows whether it is whole: a white border two pixels wide (one
// still shows scaled down), a red square in the top-left corner, blue within.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/ui/display_settings.hpp"
#include "game/ui/input.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/screen_fit.hpp"
#include "quorvellis/display.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel::testing {

inline void draw_bordered_game_screen() {
  window_context.fill(0, quorvellis::blend_mode::blend);
  fill_rect(0, 0, game_screen_width, game_screen_height, 0x00ffffff);
  fill_rect(2, 2, game_screen_width - 4, game_screen_height - 4, 0x000000ff);
  fill_rect(2, 2, 32, 32, 0x00ff0000);
}

struct resize_case {
  int from_width, from_height;
  int to_width, to_height;
};

// Opens the display windowed at the first size on the named driver, resizes
// the window as the desktop would, lets one input update see the event, and
// checks and writes the picture drawn after it.
inline void check_resized_picture(quorvellis::display& display, const char* driver, const resize_case& c,
                                  const std::string& png_name) {
  quorvellis::display_settings s(c.from_width, c.from_height);
  s.driver = driver;
  s.full_screen = false;
  apply_display_settings(s);
  ASSERT_EQ(display.settings().driver, driver);
  SDL_SetWindowSize(display.window(), c.to_width, c.to_height);
  // The desktop may take a moment to grant the size; the event follows.
  for (int tries = 0; tries < 100 && display.size() != quorvellis::vector2<int>{c.to_width, c.to_height}; ++tries) {
    SDL_PumpEvents();
    Input::update(nullptr, false);
    if (display.size() != quorvellis::vector2<int>{c.to_width, c.to_height}) SDL_Delay(10);
  }
  ASSERT_EQ(display.size(), (quorvellis::vector2<int>{c.to_width, c.to_height}));
  // As the run loop goes on presenting: some OpenGL implementations (Mesa's
  // software one) take a drawable's new size only at the next swap.
  draw_bordered_game_screen();
  present_frame();
  draw_bordered_game_screen();
  const quorvellis::bitmap shot = display.screenshot();
  corvane::testing::write_screenshot_png(shot, png_name);
  ASSERT_EQ(shot.size(), (quorvellis::vector2<int>{c.to_width, c.to_height}));

  const screen_fit fit = fit_game_screen(c.to_width, c.to_height);
  const int right = fit.left + fit.width - 1;
  const int bottom = fit.top + fit.height - 1;
  // Inside the border by `n` game-screen pixels.
  const auto in = [&](int n) { return static_cast<int>(static_cast<float>(n) * fit.scale); };
  const auto rgb = [&](int x, int y) { return shot.pixel(x, y) & 0x00ffffffu; };
  EXPECT_EQ(rgb(fit.left, fit.top), 0x00ffffffu);
  EXPECT_EQ(rgb(right, bottom), 0x00ffffffu);
  EXPECT_EQ(rgb(fit.left + in(8), fit.top + in(8)), 0x00ff0000u);
  EXPECT_EQ(rgb((fit.left + right) / 2, (fit.top + bottom) / 2), 0x000000ffu);
  EXPECT_EQ(rgb(right - in(8), bottom - in(8)), 0x000000ffu);
  if (fit.left > 0) {
    EXPECT_EQ(rgb(fit.left - 1, fit.top + 10), 0u);
    EXPECT_EQ(rgb(right + 1, bottom - 10), 0u);
  }
  if (fit.top > 0) {
    EXPECT_EQ(rgb(fit.left + 10, fit.top - 1), 0u);
    EXPECT_EQ(rgb(right - 10, bottom + 1), 0u);
  }
}

inline const resize_case resize_cases[] = {
    {1280, 960, 800, 600},   // smaller: down to scale 1, centred
    {640, 480, 800, 600},    // larger, not yet twice: scale 1, centred
    {640, 480, 1280, 1000},  // twice and more: scale 2, within the virtual desktop
    {640, 480, 800, 500},    // wider in proportion: scale 1, margins on all sides
    {640, 480, 400, 300},    // smaller than the picture: scaled down to fit it whole
    {640, 480, 480, 300},    // smaller and wider in proportion: scaled down, letterboxed
};

inline std::string resize_png_name(const char* driver, const resize_case& c) {
  return std::string("ui-resized-") + driver + "-" + std::to_string(c.from_width) + "x" +
         std::to_string(c.from_height) + "-to-" + std::to_string(c.to_width) + "x" + std::to_string(c.to_height) +
         ".png";
}

}  // namespace corvane::vantrel::testing
