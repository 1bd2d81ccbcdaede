// The software display and an off-screen bitmap share the rasterizer: the
// same integer-aligned, unmirrored scene must come out the same on both.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display.hpp"
#include "random_pixels.hpp"
#include "support/log_capture.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::quorvellis {
namespace {

// Comparing the two scenes relies on equal seeds giving equal pixels, because each run of
// draw_scene makes its sprites again.
bitmap sprite(std::uint32_t seed) {
  testing::random_pixels random(seed);
  bitmap b(48, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) b.row(y)[x] = random.colour();
  return b;
}

render_options with(blend_mode mode, std::uint8_t alpha = 255) {
  render_options o;
  o.blend_mode = mode;
  o.alpha = alpha;
  return o;
}

// The order is part of the scene. Both planes are cleared first so that either target starts from
// the same state, and the light fills come before the sprite whose two transforms are chosen by
// light.
void draw_scene(render_target& target) {
  target.clear(clear_color_plane | clear_light_plane);
  target.fill_rect(0x00203040, boost::optional<rect<int>>(), render_options());
  target.fill_rect(0x00ff0000, rect<int>{10, 10, 200, 100}, with(blend_mode::blend, 128));
  target.fill_rect(0x00404040, rect<int>{150, 50, 400, 90}, with(blend_mode::add));
  target.fill_rect(0x00808080, rect<int>{50, 50, 300, 300}, with(blend_mode::light_add));
  target.fill_rect(0x00ff00ff, rect<int>{250, 250, 500, 400}, with(blend_mode::light_max));

  const bitmap a = sprite(1), b = sprite(2);
  render_options lit;
  lit.set_transform(0, color_transform(0x00404040, 0, 0));
  lit.set_transform(1, color_transform(0x00ffffff, 0, 0x00200000));
  // Lies inside the area lit with 0x808080 above, so both transforms of the options can have a
  // share in the colour.
  target.draw_bitmap(a, rect<int>{100, 120, 148, 160}, rect<int>{0, 0, 48, 40}, lit);
  target.draw_bitmap(b, rect<int>{280, 260, 320, 290}, rect<int>{8, 10, 48, 40}, with(blend_mode::subtract, 200));
  // Ends exactly at the far corner: 592 + 48 = 640 and 440 + 40 = 480.
  target.draw_bitmap(a, rect<int>{592, 440, 640, 480}, rect<int>{0, 0, 48, 40}, with(blend_mode::add, 90));

  const quad_vertices box{{{300 << 16, 200 << 16, 0, 0}, {400 << 16, 200 << 16, 0, 0},
                           {400 << 16, 260 << 16, 0, 0}, {300 << 16, 260 << 16, 0, 0}}};
  target.draw_quad(box, nullptr, with(blend_mode::blend, 160));
  // 48 x 40 pixels on the target for 48 x 40 in the texture, so each pixel takes one texel and no
  // scaling enters the comparison.
  const quad_vertices textured{{{20 << 16, 300 << 16, 0, 0}, {68 << 16, 300 << 16, 48 << 16, 0},
                                {68 << 16, 340 << 16, 48 << 16, 40 << 16}, {20 << 16, 340 << 16, 0, 40 << 16}}};
  target.draw_quad(textured, &b, render_options());
}

TEST(SwDisplayScene, MatchesTheSameSceneOnABitmap) {
  // Declared before the display so that it is destroyed after it; the window needs SDL's video
  // system until it is closed.
  sdl_system video(SDL_INIT_VIDEO);
  display_settings settings(640, 480);
  settings.driver = "software";
  display screen;
  screen.open(settings);
  // A screenshot has the size of the window, so only at scale 1 can it be compared with the bitmap
  // pixel by pixel.
  ASSERT_EQ(screen.settings().scale, 1u);
  ASSERT_EQ(screen.size(), (vector2<int>{640, 480}));

  bitmap off_screen(640, 480);
  draw_scene(off_screen);
  draw_scene(screen);
  const bitmap shot = screen.screenshot();
  ASSERT_EQ(shot.size(), (vector2<int>{640, 480}));

  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((shot.pixel(x, y) ^ off_screen.pixel(x, y)) & 0x00ffffff) {
        // Counts every difference but reports just the first five, to keep a failing run readable.
        if (++differing <= 5)
          ADD_FAILURE() << "(" << x << ", " << y << "): display " << std::hex << shot.pixel(x, y) << ", bitmap "
                        << off_screen.pixel(x, y);
      }
  EXPECT_EQ(differing, 0);
  // The scene is not trivially black.
  EXPECT_NE(shot.pixel(120, 130) & 0xffffff, 0u);
}

// The display keeps its window to itself; tests find it by its title.
SDL_Window* window_titled(const std::string& title) {
  // Tries the ids in turn, since SDL numbers windows upwards from 1. The result is borrowed: the
  // display still owns the window, and the pointer is invalid once the display closes it.
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return w;
  return nullptr;
}

TEST(SwDisplayWindow, TitleAndStateComeFromTheWindow) {
  sdl_system video(SDL_INIT_VIDEO);
  display_settings settings(64, 48);
  settings.driver = "software";
  settings.title = "First title";
  display screen;
  screen.open(settings);

  // Starts after open, so that the exact comparison below sees only the line from set_title.
  corvane::testing::log_capture log;
  screen.set_title("Second title");
  EXPECT_EQ(log.texts(log_debug), std::vector<std::string>{"Setting window title to \"Second title\"..."});
  SDL_Window* window = window_titled("Second title");
  ASSERT_NE(window, nullptr);

  EXPECT_TRUE(screen.window_state() & window_shown);
  // Hidden without the display's knowledge, so window_state has to ask the window and not a
  // remembered value.
  SDL_HideWindow(window);
  EXPECT_FALSE(screen.window_state() & window_shown);
  screen.close();
  EXPECT_EQ(screen.window_state(), 0);
  EXPECT_EQ(window_titled("Second title"), nullptr);
}

TEST(SwDisplayWindow, SyncWindowSizeReadsTheWindowBackAtTheScale) {
  sdl_system video(SDL_INIT_VIDEO);
  display_settings settings(100, 100);
  settings.set_resizable(true);
  settings.scale = 2;
  settings.driver = "software";
  settings.title = "Scaled window";
  display screen;
  screen.open(settings);
  ASSERT_EQ(screen.settings().window_size, (vector2<int>{200, 200}));
  SDL_Window* window = window_titled("Scaled window");
  ASSERT_NE(window, nullptr);

  SDL_SetWindowSize(window, 300, 240);
  // The size was changed through SDL alone, and this call brings the display up to date. At scale
  // 2 a window of 300 x 240 gives a display of 150 x 120, while the settings keep the window's own
  // size.
  screen.sync_window_size();
  EXPECT_EQ(screen.size(), (vector2<int>{150, 120}));
  EXPECT_EQ(screen.settings().window_size, (vector2<int>{300, 240}));
  // The driver follows: the whole new window is drawn on.
  screen.fill_rect(0x00ff0000, boost::optional<rect<int>>(), render_options());
  const bitmap shot = screen.screenshot();
  ASSERT_EQ(shot.size(), (vector2<int>{300, 240}));
  EXPECT_EQ(shot.pixel(299, 239), 0x00ff0000u);
}

}  // namespace
}  // namespace corvane::quorvellis
