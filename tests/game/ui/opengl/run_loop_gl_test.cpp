// The run loop's frame on the "opengl2" driver: the frame counter and the
// black beneath a bottom window, taken before the swap, within a tolerance
// for the rasterizer's rounding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "game/ui/display_settings.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/user_data_directory.hpp"
#include "quorvellis/display.hpp"
#include "quorvellis/opengl/opengl_fixture.hpp"
#include "support/temp_folder.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

// Compares the low three bytes one by one and ignores the top one. A channel may be off by 2, so
// 0x80 takes 0x7e to 0x82.
bool near_colour(quorvellis::color c, unsigned rgb) {
  // The channels are cast to int because an unsigned difference would wrap below zero: 0x7f
  // against 0x80 has to give 1.
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((c >> shift) & 0xff) - static_cast<int>((rgb >> shift) & 0xff)) > 2) return false;
  return true;
}

// A window over the bottom screen, which draws what lies beneath it.
struct bottom_window : Interaction {
  void draw() override { draw_interaction_beneath(*this); }
  // A nonzero step ends the run, here on the first tick.
  int step() override { return 1; }
};

TEST(RunLoopOpengl, FrameCounterOverTheBlackBeneath) {
  corvane::testing::temp_folder folder;
  settings::reset_for_tests();
  user_data_directory() = folder.path();
  testing::mount_ui_fixtures();
  sdl_guard sdl;
  std::optional<quorvellis::display> screen{std::in_place};
  quorvellis::display_settings s(640, 480);
  s.driver = "opengl2";
  apply_display_settings(s);
  // The display may have opened with another driver than the one asked for, so the test goes by
  // what it reports.
  if (screen->settings().driver != "opengl2") {
    window_context = screen_context = quorvellis::render_context();
    if (quorvellis::testing::running_in_ci()) FAIL() << "no OpenGL on the virtual X server";
    GTEST_SKIP() << "needs OpenGL 2";
  }
  settings::set(settings::get_section("display"), "show_fps", "on");
  {
    testing::manual_clock clock;
    // Set before the run so that a frame is kept before the single tick ends it.
    clock.capture_next = true;
    bottom_window window;
    run_interaction(window);
    ASSERT_TRUE(clock.captured);
    const quorvellis::bitmap& frame = *clock.captured;
    // The fixture font's digit is an 8 x 8 block, here from (8, 464) to (15, 471). Both corners
    // must be grey, and row 463 just above it black.
    EXPECT_TRUE(near_colour(frame.pixel(8, 464), 0x808080)) << std::hex << frame.pixel(8, 464);
    EXPECT_TRUE(near_colour(frame.pixel(15, 471), 0x808080)) << std::hex << frame.pixel(15, 471);
    EXPECT_TRUE(near_colour(frame.pixel(320, 240), 0x000000)) << std::hex << frame.pixel(320, 240);
    EXPECT_TRUE(near_colour(frame.pixel(8, 463), 0x000000)) << std::hex << frame.pixel(8, 463);
    testing::write_frame_png(frame, "ui-frame-counter-opengl2.png");
  }
  // Unbound while the display still exists; the display then goes before the settings and the
  // folder are put back.
  window_context = screen_context = quorvellis::render_context();
  screen.reset();
  settings::reset_for_tests();
  user_data_directory().clear();
}

}  // namespace
}  // namespace corvane::vantrel
