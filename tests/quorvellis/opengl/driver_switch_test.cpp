// The player switching drivers while the game runs: software, then opengl2,
// then software again, all in one display on one SDL video start. Each
// must draw; the software ones over a plain window surface, which SDL would
// otherwise make the texture of an OpenGL renderer. The screenshots stay in
// the build tree.
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "opengl_fixture.hpp"
#include "picture_comparison.hpp"
#include "quorvellis/display.hpp"

namespace corvane::quorvellis {
namespace {

// A 2 x 2 bitmap: `top` over `bottom`, drawn 64 x 64 at (100, 100) over a
// backdrop filled with `backdrop`.
struct stage {
  const char* driver;
  color backdrop;
  color top;
  color bottom;
};

bitmap drawn_stage(display& screen, const stage& s) {
  bitmap b(2, 2);
  for (int x = 0; x < 2; ++x) {
    *b.pixel_ptr(x, 0) = s.top;
    *b.pixel_ptr(x, 1) = s.bottom;
  }
  screen.clear(clear_color_plane | clear_light_plane);
  screen.fill_rect(s.backdrop, rect<float>{0, 0, 640, 480}, render_options{});
  screen.draw_bitmap(b, rect<int>{100, 100, 164, 164}, rect<int>{0, 0, 2, 2}, render_options{});
  const bitmap shot = screen.screenshot();
  screen.present();
  return shot;
}

TEST(DriverSwitch, SoftwareOpenglAndSoftwareAgainAllDraw) {
  const sdl_system video(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  display screen;
  const stage stages[] = {{"software", 0x00203040, 0x00ff0000, 0x0000ff00},
                          {"opengl2", 0x00405060, 0x000000ff, 0x00ffff00},
                          {"software", 0x00607080, 0x00ff00ff, 0x0000ffff}};
  int step = 0;
  for (const stage& s : stages) {
    const std::string name = "driver-switch-" + std::to_string(++step) + "-" + s.driver + ".png";
    SCOPED_TRACE(name);
    display_settings settings = testing::window_settings(640, 480);
    settings.driver = s.driver;
    screen.open(settings);
    if (screen.settings().driver != s.driver) {
      if (testing::running_in_ci()) FAIL() << s.driver << " did not open";
      GTEST_SKIP() << s.driver << " did not open";
    }
    const bitmap shot = drawn_stage(screen, s);
    testing::write_png(testing::to_pixels(shot), name);
    ASSERT_EQ(shot.size(), (vector2<int>{640, 480}));
    EXPECT_EQ(shot.pixel(10, 10) & 0xffffff, s.backdrop);
    EXPECT_EQ(shot.pixel(110, 110) & 0xffffff, s.top);
    EXPECT_EQ(shot.pixel(150, 150) & 0xffffff, s.bottom);
    EXPECT_EQ(shot.pixel(170, 170) & 0xffffff, s.backdrop);
    if (std::string(s.driver) == "software") {
      // SDL keeps the renderer behind an accelerated surface under this key.
      EXPECT_EQ(SDL_GetWindowData(screen.window(), "_SDL_WindowTextureData"), nullptr);
    }
    // The hint is the player's again as soon as the surface is made.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), nullptr);
  }
}

}  // namespace
}  // namespace corvane::quorvellis
