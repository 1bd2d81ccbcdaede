/*
 * Checks how display_settings keeps its size limits, how calibrate fits size and scale to a
 * desktop and logs the result, and how the desktop size is queried and cached. The calibration
 * rules sit in one table replayed by a single loop, which sets limits, scale and mode before
 * calibrate and reads the results back. The desktop size tests depend on SDL's process-wide video
 * state: one needs it closed, another opens it for a limited scope.
 */
#include "quorvellis/display_settings.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorvellis/desktop_size.hpp"
#include "support/log_capture.hpp"
#include "util/libs/sdl/sdl_system.hpp"

namespace corvane::quorvellis {
namespace {

TEST(DisplaySettings, ConstructionAndSizeLimits) {
  display_settings s(640, 480);
  EXPECT_EQ(s.size(), (vector2<int>{640, 480}));
  EXPECT_EQ(s.minimum_size(), s.size());
  EXPECT_EQ(s.maximum_size(), s.size());
  EXPECT_EQ(s.window_size, (vector2<int>{0, 0}));
  EXPECT_EQ(s.scale, 1u);
  EXPECT_EQ(s.driver, "opengl2");
  EXPECT_FALSE(s.full_screen || s.maximized || s.is_resizable());

  s.set_resizable(true);
  EXPECT_TRUE(s.is_resizable());
  // Making it resizable widens the limits to 1 and 65535 per axis and leaves the size alone;
  // turning that off pulls both limits back to the current size.
  EXPECT_EQ(s.minimum_size(), (vector2<int>{1, 1}));
  EXPECT_EQ(s.maximum_size(), (vector2<int>{65535, 65535}));
  EXPECT_EQ(s.size(), (vector2<int>{640, 480}));
  s.set_resizable(false);
  EXPECT_FALSE(s.is_resizable());
  EXPECT_EQ(s.minimum_size(), (vector2<int>{640, 480}));
  EXPECT_EQ(s.maximum_size(), (vector2<int>{640, 480}));

  // Only a size of (0, 0) is unlimited; one zero component stays.
  s.set_size_limits({320, 240}, {0, 0}, {0, 480});
  EXPECT_EQ(s.minimum_size(), (vector2<int>{320, 240}));
  EXPECT_EQ(s.size(), (vector2<int>{65535, 65535}));
  EXPECT_EQ(s.maximum_size(), (vector2<int>{0, 480}));

  s.scale = 3;
  // resize sets the window to picture size times scale, so 200 x 100 at scale 3 gives 600 x 300.
  // It does not clamp: the new size stays below the 320 x 240 minimum.
  s.resize(200, 100);
  EXPECT_EQ(s.size(), (vector2<int>{200, 100}));
  EXPECT_EQ(s.window_size, (vector2<int>{600, 300}));
  EXPECT_EQ(s.minimum_size(), (vector2<int>{320, 240}));
}

TEST(DisplaySettings, MarginsSplitTheExtraSpace) {
  display_settings s(1, 1);
  // Half of the extra, rounded toward zero, goes left or up as a negative offset and the rest goes
  // right or down, so an odd pixel is not lost: 121 splits into -60 and 61.
  s.set_margins(5, 0);
  EXPECT_EQ(s.margins, (rect<int>{-2, 0, 3, 0}));
  s.set_margins(640, 121);
  EXPECT_EQ(s.margins, (rect<int>{-320, -60, 320, 61}));
}

// Input for one calibrate call, then the state expected after it. The rows fill it by position, so
// moving a field means reordering each row.
struct calibration_case {
  const char* name;
  vector2<int> minimum, size, maximum;
  std::uint32_t scale;
  bool full_screen;
  vector2<int> desktop;
  // Expected:
  vector2<int> calibrated_size;
  std::uint32_t calibrated_scale;
  vector2<int> window;
  rect<int> margins;
};

// Full screen takes the largest whole scale that fits both axes: 1920 / 640 is 3 but 1080 / 480 is
// 2, so 2, and the remaining 640 x 120 becomes margins. With an unlimited maximum the picture
// grows instead, to 960 x 540. A window lowers its scale until it fits, as 3 x 480 is over 1080
// and 2 x 480 is not; at scale 1 it shrinks only if its minimum allows.
const calibration_case calibration_cases[] = {
    {"windowed fixed", {640, 480}, {640, 480}, {640, 480}, 1, false, {1920, 1080},
     {640, 480}, 1, {640, 480}, {0, 0, 0, 0}},
    {"full screen zooms", {640, 480}, {640, 480}, {640, 480}, 1, true, {1920, 1080},
     {640, 480}, 2, {1920, 1080}, {-320, -60, 320, 60}},
    {"full screen odd extra", {640, 480}, {640, 480}, {640, 480}, 1, true, {1365, 768},
     {640, 480}, 1, {1365, 768}, {-362, -144, 363, 144}},
    {"full screen desktop size", {1920, 1080}, {1920, 1080}, {1920, 1080}, 4, true, {1920, 1080},
     {1920, 1080}, 1, {1920, 1080}, {0, 0, 0, 0}},
    {"full screen larger than desktop", {1280, 960}, {1280, 960}, {1280, 960}, 1, true, {1024, 768},
     {1024, 768}, 1, {1024, 768}, {0, 0, 0, 0}},
    {"full screen unlimited fills", {1, 1}, {640, 480}, {65535, 65535}, 1, true, {1920, 1080},
     {960, 540}, 2, {1920, 1080}, {0, 0, 0, 0}},
    {"windowed scale drops", {640, 480}, {1280, 960}, {65535, 65535}, 2, false, {1024, 768},
     {1024, 768}, 1, {1024, 768}, {0, 0, 0, 0}},
    {"windowed scale drops only as needed", {640, 480}, {640, 480}, {640, 480}, 3, false, {1920, 1080},
     {640, 480}, 2, {1280, 960}, {0, 0, 0, 0}},
    {"windowed larger than desktop", {1280, 960}, {1280, 960}, {1280, 960}, 1, false, {1024, 768},
     {1280, 960}, 1, {1280, 960}, {0, 0, 0, 0}},
    {"windowed unlimited takes the desktop", {320, 240}, {65535, 65535}, {65535, 65535}, 1, false, {1920, 1080},
     {1920, 1080}, 1, {1920, 1080}, {0, 0, 0, 0}},
    // From an edited settings file: must neither divide by zero nor zoom or
    // drop for ever.
    {"windowed scale 0", {640, 480}, {640, 480}, {640, 480}, 0, false, {1920, 1080},
     {640, 480}, 1, {640, 480}, {0, 0, 0, 0}},
    {"windowed huge scale", {640, 480}, {640, 480}, {640, 480}, 4000000000u, false, {1920, 1080},
     {640, 480}, 2, {1280, 960}, {0, 0, 0, 0}},
    {"full screen size 0", {1, 1}, {0, 480}, {65535, 65535}, 1, true, {1920, 1080},
     {960, 540}, 2, {1920, 1080}, {0, 0, 0, 0}},
    {"full screen scale 0", {640, 480}, {640, 480}, {640, 480}, 0, true, {1920, 1080},
     {640, 480}, 2, {1920, 1080}, {-320, -60, 320, 60}},
};

TEST(DisplaySettings, CalibrationTable) {
  for (const calibration_case& c : calibration_cases) {
    SCOPED_TRACE(c.name);
    testing::log_capture log;
    display_settings s(c.size);
    s.set_size_limits(c.minimum, c.size, c.maximum);
    s.scale = c.scale;
    s.full_screen = c.full_screen;
    // Stale margins, so that rows expecting zeros prove that calibrate overwrites them.
    s.margins = {1, 2, 3, 4};
    s.calibrate(c.desktop);
    EXPECT_EQ(s.size(), c.calibrated_size);
    EXPECT_EQ(s.scale, c.calibrated_scale);
    EXPECT_EQ(s.window_size, c.window);
    EXPECT_EQ(s.margins, c.margins);
    // The limits come back unchanged even where the picture ends up below the minimum, as in the
    // full screen 1280 x 960 row.
    EXPECT_EQ(s.minimum_size(), c.minimum);
    EXPECT_EQ(s.maximum_size(), c.maximum);
    EXPECT_EQ(log.texts(log_debug).size(), 3u);
    const bool repaired = c.scale < 1 || c.size.x < 1 || c.size.y < 1;
    EXPECT_EQ(log.texts(log_warning).size(), repaired ? 1u : 0u);
  }
}

TEST(DisplaySettings, CalibrationLogLines) {
  testing::log_capture log;
  display_settings windowed(640, 480);
  windowed.calibrate({1920, 1080});
  display_settings full(640, 480);
  full.full_screen = true;
  full.calibrate({1920, 1080});
  const std::vector<std::string> expected = {
      "Calibrating display settings (640, 480) (640, 480) (640, 480) x1 windowed for resolution (1920, 1080)",
      "Calibrated display settings to (640, 480) (640, 480) (640, 480) x1 windowed at (640, 480)",
      "Margins = (0:0, 0:0)",
      "Calibrating display settings (640, 480) (640, 480) (640, 480) x1 full screen for resolution (1920, 1080)",
      "Calibrated display settings to (640, 480) (640, 480) (640, 480) x2 full screen at (1920, 1080)",
      "Margins = (-320:320, -60:60)",
  };
  EXPECT_EQ(log.texts(log_debug), expected);
}

TEST(DisplaySettings, RepairedValuesAreWarnedAbout) {
  testing::log_capture log;
  display_settings s(640, 480);
  // The maximum of (0, 0) becomes unlimited, while the size (0, 480) is kept and later repaired on
  // one axis only. The scale is repaired first, which fixes the order of the warnings.
  s.set_size_limits({1, 1}, {0, 480}, {0, 0});
  s.scale = 0;
  s.calibrate({1920, 1080});
  const std::vector<std::string> expected = {"Display scale 0 is below 1, using 1",
                                             "Display size (0, 480) is below (1, 1), using (1, 480)"};
  EXPECT_EQ(log.texts(log_warning), expected);
  // The first line shows the values as they came.
  EXPECT_EQ(log.texts(log_debug).front(),
            "Calibrating display settings (1, 1) (0, 480) (65535, 65535) x0 windowed for resolution (1920, 1080)");
}

TEST(DesktopSize, FailedQueryIsLoggedOnceAndFallsBack) {
  // With the video subsystem up the query could succeed, so no earlier test may have left it
  // running.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  testing::log_capture log;
  desktop_size_cache cache;
  EXPECT_EQ(cache.get(), (vector2<int>{640, 480}));
  // The fallback is cached like a real answer; a second query would log a second error.
  EXPECT_EQ(cache.get(), (vector2<int>{640, 480}));
  const std::vector<std::string> errors = log.texts(log_error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Error getting desktop display mode: ", 0), 0u) << errors[0];
}

TEST(DesktopSize, DummyVideoDriverReportsItsMode) {
  // Declared outside the block so that it outlives the video subsystem.
  desktop_size_cache cache;
  {
    sdl_system video(SDL_INIT_VIDEO);
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") != 0) GTEST_SKIP() << "not the dummy video driver";
    EXPECT_EQ(cache.get(), (vector2<int>{1024, 768}));
  }
  // Cached: no query once SDL is gone.
  testing::log_capture log;
  EXPECT_EQ(cache.get(), (vector2<int>{1024, 768}));
  EXPECT_TRUE(log.texts(log_error).empty());
}

TEST(DesktopSize, ProcessWideQueryIsNotRepeated) {
  testing::log_capture log;
  const vector2<int> first = get_desktop_size();
  EXPECT_EQ(get_desktop_size(), first);
  // An earlier caller in the process may already have caused the query, so no error here is fine
  // too.
  EXPECT_LE(log.texts(log_error).size(), 1u);
}

}  // namespace
}  // namespace corvane::quorvellis
