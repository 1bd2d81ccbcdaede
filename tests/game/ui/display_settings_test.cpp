/*
 * Checks how display settings travel between the config file, a display_settings record and a
 * running display. The load cases read small files over a known record, and the save test writes
 * records and compares the file byte for byte. The apply tests open a display, apply a record and
 * look at the resulting size, driver, drawing origin and pixels. Toggling full screen goes through
 * all of these stages, so it also checks the shared pending, accepted and active records, which
 * the fixture resets before each test.
 */
#include "game/ui/display_settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/sdl_guard.hpp"
#include "quorvellis/display.hpp"
#include "settings_folder.hpp"
#include "support/log_capture.hpp"
#include "support/screenshot_png.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {
namespace {

using quorvellis::display_settings;
using quorvellis::vector2;

struct load_case {
  std::string name;
  std::string file;
  std::string driver;
  vector2<int> size;
  bool full_screen;
};

class DisplaySettingsLoad : public testing::SettingsFolderTest, public ::testing::WithParamInterface<load_case> {};

// Loaded over a 1920 x 1440 windowed "software" record, so that a field left
// alone shows.
TEST_P(DisplaySettingsLoad, ReadsDriverScaleAndTarget) {
  folder.put("config", GetParam().file);
  display_settings s(1920, 1440);
  s.driver = "software";
  load_display_settings(s);
  EXPECT_EQ(s.driver, GetParam().driver);
  EXPECT_EQ(s.size(), GetParam().size);
  // The minimum and maximum must move together with the size; a loader that set the size alone
  // would leave them at 1920 x 1440.
  EXPECT_EQ(s.minimum_size(), GetParam().size);
  EXPECT_EQ(s.maximum_size(), GetParam().size);
  EXPECT_EQ(s.full_screen, GetParam().full_screen);
}

const vector2<int> unchanged{1920, 1440};

// The scale is held to 1 to 4 and multiplies 640 x 480, so 7 gives 2560 x 1920 and -3 gives 640 x
// 480. Text that is not wholly a number, even "2" with a blank after it, leaves the size alone.
// The target is different: anything but exactly "window", a missing key included, turns full
// screen on. The key open_gl counts only when there is no driver key.
INSTANTIATE_TEST_SUITE_P(
    Files, DisplaySettingsLoad,
    ::testing::Values(
        load_case{"NoSection", "", "software", unchanged, true},
        load_case{"Everything", "[display]\ndriver=opengl2\nscale=2\ntarget=window\n", "opengl2", {1280, 960}, false},
        load_case{"ScaleAboveFour", "[display]\nscale=7\n", "software", {2560, 1920}, true},
        load_case{"ScaleZero", "[display]\nscale=0\n", "software", {640, 480}, true},
        load_case{"ScaleNegative", "[display]\nscale=-3\n", "software", {640, 480}, true},
        load_case{"ScalePlusSign", "[display]\nscale=+2\n", "software", {1280, 960}, true},
        load_case{"ScaleHuge", "[display]\nscale=99999999999999999999\n", "software", {2560, 1920}, true},
        load_case{"ScaleNotANumber", "[display]\nscale=two\n", "software", unchanged, true},
        load_case{"ScaleWithBlank", "[display]\nscale=2 \n", "software", unchanged, true},
        load_case{"ScaleSignOnly", "[display]\nscale=-\n", "software", unchanged, true},
        load_case{"TargetOnlyExactlyWindow", "[display]\ntarget=Window\n", "software", unchanged, true},
        load_case{"TargetFullScreen", "[display]\ntarget=full screen\n", "software", unchanged, true},
        load_case{"OldOpenGlOn", "[display]\nopen_gl=on\n", "opengl2", unchanged, true},
        load_case{"OldOpenGlOff", "[display]\nopen_gl=off\n", "sdl", unchanged, true},
        load_case{"DriverBeforeOldKey", "[display]\ndriver=software\nopen_gl=on\n", "software", unchanged, true}),
    [](const auto& info) { return info.param.name; });

using DisplaySettingsSave = testing::SettingsFolderTest;

TEST_F(DisplaySettingsSave, WritesDriverTargetAndScale) {
  // 1300 x 975 is no whole multiple of 640 x 480. The file holds only a whole scale, here 2, so
  // this size would come back as 1280 x 960.
  display_settings windowed(1300, 975);
  windowed.driver = "software";
  save_display_settings(windowed);
  EXPECT_EQ(config_file(), "[display]\ndriver=software\nscale=2\ntarget=window\n\n");

  // No driver is set on this record, and the file must then name opengl2. Comparing the whole file
  // also shows that the second save replaces the earlier values instead of adding another section.
  display_settings full(640, 480);
  full.full_screen = true;
  save_display_settings(full);
  EXPECT_EQ(config_file(), "[display]\ndriver=opengl2\nscale=1\ntarget=full screen\n\n");

  // Starts with a different size and windowed, so both values checked below must have come from
  // the file.
  display_settings read_back(1920, 1440);
  load_display_settings(read_back);
  EXPECT_EQ(read_back.size(), (vector2<int>{640, 480}));
  EXPECT_TRUE(read_back.full_screen);
}

// A display under SDL's dummy video driver (a 1024 x 768 desktop), with the
// contexts and records put back afterwards.
class DisplayApply : public testing::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    // These records are globals that outlive a test, so each test starts them from the same
    // windowed 640 x 480.
    pending_display_settings = accepted_display_settings = active_display_settings = display_settings(640, 480);
  }
  void TearDown() override {
    // The contexts are globals too and would outlive the display, so they are emptied before it is
    // destroyed.
    window_context = quorvellis::render_context();
    screen_context = quorvellis::render_context();
    screen.reset();
    SettingsFolderTest::TearDown();
  }

  void expect_fit(float scale, float left, float top) {
    EXPECT_EQ(screen_context.factor(), (vector2<float>{scale, scale}));
    EXPECT_EQ(screen_context.origin(), (vector2<float>{left, top}));
  }

  // Members are built in this order and destroyed in reverse, so SDL is up for the display's whole
  // life. The optional lets TearDown end the display earlier than the fixture itself.
  sdl_guard sdl;
  std::optional<quorvellis::display> screen{std::in_place};
};

TEST_F(DisplayApply, FullScreenCentresTheGameScreenOnTheDesktop) {
  display_settings s(640, 480);
  s.driver = "software";
  s.full_screen = true;
  corvane::testing::log_capture logged;
  apply_display_settings(s);
  EXPECT_EQ(logged.texts(log_debug).front(), "Full screen --> true");
  EXPECT_TRUE(logged.contains(log_debug, "Full screen = true"));
  // The caller's record keeps its size.
  EXPECT_EQ(s.size(), (vector2<int>{640, 480}));
  ASSERT_EQ(screen->settings().window_size, (vector2<int>{1024, 768}));
  // The margins are (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144. The desktop has room for 1.6
  // times the picture, yet the scale stays at 1.
  expect_fit(1, 192, 144);

  present_frame();
  fill_rect(0, 0, 640, 480, 0x00203060);
  draw_rect(0, 0, 640, 480, 0x00ffffff);
  // Shifted by the origin, this square would cover x 92 to 141 and y 44 to 93, which is on the
  // desktop but outside the picture. It must be clipped away, or the margin would not stay black.
  fill_rect(-100, -100, 50, 50, 0x00ff0000);
  const quorvellis::bitmap shot = screen->screenshot();
  corvane::testing::write_screenshot_png(shot, "ui-full-screen-fit.png");
  ASSERT_EQ(shot.size(), (vector2<int>{1024, 768}));
  int outside = 0, inside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const bool in_picture = x >= 192 && x < 832 && y >= 144 && y < 624;
      const bool border = in_picture && (x == 192 || x == 831 || y == 144 || y == 623);
      const quorvellis::color expected = !in_picture ? 0 : border ? 0x00ffffff : 0x00203060;
      // The top byte is masked off because only the colour matters here. Mismatches are counted
      // rather than reported one by one, as a misplaced picture could otherwise print hundreds of
      // thousands of failures.
      if ((shot.pixel(x, y) & 0x00ffffff) != expected) ++(in_picture ? inside : outside);
    }
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(DisplayApply, WindowAtTheGameScreenSize) {
  display_settings s(640, 480);
  s.driver = "software";
  corvane::testing::log_capture logged;
  apply_display_settings(s);
  EXPECT_EQ(logged.texts(log_debug).front(), "Full screen --> false");
  EXPECT_TRUE(logged.contains(log_debug, "Full screen = false"));
  expect_fit(1, 0, 0);
  EXPECT_EQ(display_pixel_scale(), 1);
}

TEST_F(DisplayApply, OldSwitchOffFallsBackToSoftware) {
  folder.put("config", "[display]\nopen_gl=off\ntarget=window\n");
  display_settings s(640, 480);
  load_display_settings(s);
  // Loading passes the name "sdl" through unchanged; it is opening the display that replaces it
  // with a driver that exists.
  ASSERT_EQ(s.driver, "sdl");
  apply_display_settings(s);
  EXPECT_EQ(screen->settings().driver, "software");
}

TEST_F(DisplayApply, ToggleFullScreenTwiceReturnsToTheStart) {
  folder.put("config", "[display]\ndriver=software\nscale=1\ntarget=window\n");
  // A marker value no driver has: if toggling wrote to the active record, the last check of this
  // test would see it.
  active_display_settings.driver = "left alone";
  toggle_full_screen();
  EXPECT_TRUE(screen->settings().full_screen);
  expect_fit(1, 192, 144);
  // Only the target changes. The driver stays "software" although SetUp's records were never given
  // that name.
  EXPECT_EQ(config_file(), "[display]\ndriver=software\nscale=1\ntarget=full screen\n\n");
  EXPECT_TRUE(accepted_display_settings.full_screen);

  toggle_full_screen();
  EXPECT_FALSE(screen->settings().full_screen);
  expect_fit(1, 0, 0);
  EXPECT_EQ(config_file(), "[display]\ndriver=software\nscale=1\ntarget=window\n\n");
  EXPECT_FALSE(accepted_display_settings.full_screen);
  EXPECT_EQ(accepted_display_settings.driver, pending_display_settings.driver);
  EXPECT_EQ(accepted_display_settings.size(), pending_display_settings.size());
  EXPECT_EQ(active_display_settings.driver, "left alone");
}

// Uses no fixture, so no display exists. Applying settings then throws, while presenting a frame
// must do so without throwing and the pixel scale falls back to 1.
TEST(DisplayApplyWithoutDisplay, IsAnError) {
  ASSERT_EQ(quorvellis::display::instance(), nullptr);
  EXPECT_THROW(apply_display_settings(display_settings(640, 480)), std::logic_error);
  present_frame();
  EXPECT_EQ(display_pixel_scale(), 1);
}

}  // namespace
}  // namespace corvane::vantrel
