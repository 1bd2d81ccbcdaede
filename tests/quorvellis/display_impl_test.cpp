/*
 * Checks the behaviour display_impl supplies to a driver, through a recording_driver that keeps
 * the quads it is asked to draw and counts viewport updates. Fills and clipped quads are followed
 * to the plain quad they end in, while resize and apply_settings are followed through the stored
 * settings, the debug lines and that count. apply_settings runs from a table whose cases each
 * change a copy of the current settings and say whether the driver takes it.
 */
#include "quorvellis/display_impl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvellis/display_window.hpp"
#include "recording_driver.hpp"
#include "support/log_capture.hpp"

namespace corvane::quorvellis {
namespace {

using testing::recording_driver;

// Window and logical size start out equal, and the driver name is set so that a case can ask for a
// different one.
display_settings windowed_640() {
  display_settings s(640, 480);
  s.window_size = {640, 480};
  s.driver = "software";
  s.title = "Game";
  return s;
}

TEST(DisplayImpl, BaseFillIsAnUntexturedQuadColouredFirst) {
  recording_driver driver(windowed_640());
  render_options options;
  options.alpha = 200;
  options.blend_mode = blend_mode::add;
  // Only transform 1 is set, so transform 0 keeps the identity and the checks below cover both a
  // default and a given transform.
  options.set_transform(1, color_transform(0x00808080, 0, 0));
  driver.fill({10.5f, 0, 20, 4}, 0x80ff0000, options);

  ASSERT_EQ(driver.quads.size(), 1u);
  const recording_driver::quad_call& q = driver.quads[0];
  // Positions are 16.16 fixed point, so 10.5 becomes 10.5 * 65536 = 688128. The corners run from
  // top left to top right, bottom right and bottom left, and the texture coordinates stay 0
  // because there is no texture.
  const quad_vertices expected{{{688128, 0, 0, 0}, {20 << 16, 0, 0, 0}, {20 << 16, 4 << 16, 0, 0},
                                {688128, 4 << 16, 0, 0}}};
  EXPECT_EQ(q.vertices, expected);
  EXPECT_EQ(q.texture, nullptr);
  EXPECT_EQ(q.options.alpha, 200);
  EXPECT_EQ(q.options.blend_mode, blend_mode::add);
  // The fill colour acts before each of the draw's own transforms; its
  // transparency byte plays no part.
  const color_transform red(0x80ff0000, 0, 0);
  EXPECT_EQ(q.options.transform(0), color_transform::compose(red, color_transform()));
  EXPECT_EQ(q.options.transform(1), color_transform::compose(red, color_transform(0x00808080, 0, 0)));
  EXPECT_EQ(q.options.transform(0).apply(0x00ffffff), 0x00ff0000u);
}

TEST(DisplayImpl, BaseClippedQuadWarnsAndDrawsUnclipped) {
  corvane::testing::log_capture log;
  recording_driver driver(windowed_640());
  const quad_vertices v{{{0, 0, 0, 0}, {1 << 16, 0, 0, 0}, {1 << 16, 1 << 16, 0, 0}, {0, 1 << 16, 0, 0}}};
  driver.draw_quad_clipped(v, nullptr, render_options(), {0, 0, 1, 1});
  ASSERT_EQ(driver.quads.size(), 1u);
  // The clip rectangle is dropped, not applied to the corners, so the vertices arrive unchanged.
  EXPECT_EQ(driver.quads[0].vertices, v);
  EXPECT_EQ(log.texts(log_warning), std::vector<std::string>{"Clipping not implemented yet."});
}

TEST(DisplayImpl, ResizeFollowsTheNewLogicalSize) {
  corvane::testing::log_capture log;
  display_settings s = windowed_640();
  s.scale = 2;
  recording_driver driver(s);
  EXPECT_TRUE(driver.resize(300, 200));
  EXPECT_EQ(driver.settings.size(), (vector2<int>{300, 200}));
  // The window follows the logical size times the scale: 300 * 2 = 600 and 200 * 2 = 400.
  EXPECT_EQ(driver.settings.window_size, (vector2<int>{600, 400}));
  EXPECT_EQ(driver.viewport_updates, 1);
  EXPECT_EQ(log.texts(log_debug), std::vector<std::string>{"Resizing to (300, 200)"});
}

struct apply_case {
  const char* name;
  // Changes the current settings into the new ones.
  void (*change)(display_settings&);
  bool current_full_screen;
  bool taken;
  // The exact debug output, in order. An empty list means the call was decided before any
  // reopening began.
  std::vector<std::string> debug_lines;
};

// A change of margins alone is taken and another driver is refused, both without a debug line, and
// the driver's name decides even when the window size differs too. The rest start a reopening. In
// full screen even a new title leads to setting the display mode, and that failure comes before
// the title is touched.
const apply_case apply_cases[] = {
    {"OnlyMargins", [](display_settings& n) { n.margins = {-5, -5, 5, 5}; }, false, true, {}},
    {"OtherDriver", [](display_settings& n) { n.driver = "opengl2"; }, false, false, {}},
    {"OtherDriverAndSize", [](display_settings& n) { n.driver = "opengl2", n.window_size = {1, 1}; }, false, false,
     {}},
    {"ResizableState",
     [](display_settings& n) { n.set_resizable(true); },
     false,
     false,
     {"Reopening display...", "Failed: cannot toggle resizable state."}},
    {"Title",
     [](display_settings& n) { n.title = "Other"; },
     false,
     true,
     {"Reopening display...", "Setting window title to \"Other\".", "Successfully reopened display."}},
    {"WindowSize",
     [](display_settings& n) { n.window_size = {800, 600}; },
     false,
     true,
     {"Reopening display...", "Successfully reopened display."}},
    // Without a window SDL refuses every mode change.
    {"ToFullScreen",
     [](display_settings& n) { n.full_screen = true; },
     false,
     false,
     {"Reopening display...", "Failed to toggle full-screen state."}},
    {"ToWindowed",
     [](display_settings& n) { n.full_screen = false; },
     true,
     false,
     {"Reopening display...", "Failed to toggle full-screen state."}},
    {"FullScreenMode",
     [](display_settings& n) { n.title = "Other"; },
     true,
     false,
     {"Reopening display...", "Failed to set display mode."}},
};

class DisplayImplApplySettings : public ::testing::TestWithParam<apply_case> {};

TEST_P(DisplayImplApplySettings, TakesOrRefusesTheNewSettings) {
  const apply_case& c = GetParam();
  display_settings current = windowed_640();
  current.full_screen = c.current_full_screen;
  recording_driver driver(current);
  display_settings next = current;
  c.change(next);

  // Starts capturing after the driver is built, so that only lines from apply_settings are
  // compared.
  corvane::testing::log_capture log;
  EXPECT_EQ(driver.apply_settings(next), c.taken);
  EXPECT_EQ(log.texts(log_debug), c.debug_lines);
  EXPECT_EQ(driver.viewport_updates, c.taken ? 1 : 0);
  // Taken in full, except that a margins-only change keeps the old margins;
  // refused, nothing changes.
  const display_settings& kept = driver.settings;
  // Among the cases that are taken, an empty line list singles out the margins-only one, which is
  // expected to keep the current settings like a refused case.
  const display_settings& expected = c.taken && !c.debug_lines.empty() ? next : current;
  EXPECT_EQ(kept.margins, expected.margins);
  EXPECT_EQ(kept.window_size, expected.window_size);
  EXPECT_EQ(kept.title, expected.title);
  EXPECT_EQ(kept.driver, expected.driver);
  EXPECT_EQ(kept.full_screen, expected.full_screen);
  EXPECT_EQ(kept.is_resizable(), expected.is_resizable());
}

// The case name becomes part of the test's name, so names must be unique and, by GoogleTest's
// rules, free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayImplApplySettings, ::testing::ValuesIn(apply_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayWindow, SdlRectangleConversions) {
  const SDL_Rect r = to_sdl_rect({1, 2, 11, 22});
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 2);
  // SDL stores a width and height where rect stores edges: 11 - 1 = 10 and 22 - 2 = 20.
  EXPECT_EQ(r.w, 10);
  EXPECT_EQ(r.h, 20);
  // A null pointer gives an empty optional rather than an empty rectangle.
  EXPECT_FALSE(from_sdl_rect(nullptr));
  EXPECT_EQ(*from_sdl_rect(&r), (rect<int>{1, 2, 11, 22}));
}

}  // namespace
}  // namespace corvane::quorvellis
