// The "opengl2" driver follows a window resized by the desktop.
#include <gtest/gtest.h>

#include <optional>

#include "game/ui/sdl_guard.hpp"
#include "game/ui/window_resize_scene.hpp"
#include "quorvellis/opengl/opengl_fixture.hpp"

namespace corvane::vantrel {
namespace {

// One display serves the whole loop and is set up anew for each case, windowed at the case's
// starting size.
TEST(WindowResizeOpengl, TheOpenglDriverKeepsTheGameScreenWholeAndCentred) {
  sdl_guard sdl;
  std::optional<quorvellis::display> screen{std::in_place};
  for (const testing::resize_case& c : testing::resize_cases) {
    SCOPED_TRACE(testing::resize_png_name("opengl2", c));
    quorvellis::display_settings probe(c.from_width, c.from_height);
    probe.full_screen = false;
    apply_display_settings(probe);
    // No driver is asked for, so what opened is checked first: the pictures and their names claim
    // opengl2. The contexts are unbound before the test returns, as the display goes with it.
    if (screen->settings().driver != "opengl2") {
      window_context = screen_context = quorvellis::render_context();
      if (quorvellis::testing::running_in_ci()) FAIL() << "no OpenGL window on the virtual X server";
      GTEST_SKIP() << "needs OpenGL 2";
    }
    testing::check_resized_picture(*screen, "opengl2", c, testing::resize_png_name("opengl2", c));
  }
  window_context = screen_context = quorvellis::render_context();
}

}  // namespace
}  // namespace corvane::vantrel
