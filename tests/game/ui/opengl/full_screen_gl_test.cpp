// The game screen fitted into a real OpenGL full-screen window: the virtual
// X server's 1280 x 1024 desktop takes the picture at scale 2.
#include <gtest/gtest.h>

#include <optional>

#include "game/ui/display_settings.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/sdl_guard.hpp"
#include "quorvellis/desktop_size.hpp"
#include "quorvellis/display.hpp"
#include "quorvellis/opengl/opengl_fixture.hpp"

namespace corvane::vantrel {
namespace {

// Width decides the scale: 1280 / 640 is 2, while 1024 / 480 would allow a little more. The
// picture is 1280 x 960, and the 64 rows left over are split, which puts the origin at y = 32.
TEST(FullScreenOpengl, FitsTheGameScreenAtScaleTwo) {
  sdl_guard sdl;
  std::optional<quorvellis::display> screen{std::in_place};
  quorvellis::display_settings s(640, 480);
  s.full_screen = true;
  apply_display_settings(s);
  const bool opened = screen->settings().driver == "opengl2";
  const bool virtual_desktop = quorvellis::get_desktop_size() == quorvellis::vector2<int>{1280, 1024};
  if (!opened || !virtual_desktop) {
    // The contexts are globals and outlive the local display, so they are unbound before FAIL or
    // GTEST_SKIP returns from the test.
    window_context = screen_context = quorvellis::render_context();
    if (quorvellis::testing::running_in_ci()) FAIL() << "no OpenGL full screen on the virtual X server";
    GTEST_SKIP() << "needs OpenGL 2 on a 1280 x 1024 desktop";
  }
  EXPECT_EQ(screen_context.factor(), (quorvellis::vector2<float>{2, 2}));
  EXPECT_EQ(screen_context.origin(), (quorvellis::vector2<float>{0, 32}));
  // In game pixels, not window pixels, so scale and origin leave it at 640 x 480.
  EXPECT_EQ(screen_context.get_clip_rect(), (quorvellis::rect<int>{0, 0, 640, 480}));
  window_context = screen_context = quorvellis::render_context();
}

}  // namespace
}  // namespace corvane::vantrel
