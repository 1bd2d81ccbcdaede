// The display and options menus on the software display under SDL's dummy
// video driver (where "opengl2" cannot open and the display falls back to
// "software"), driven by scripted keys: 5 ms frames, 20 ms ticks. Pulldowns
// slide for about 35 ticks each way; the updates below leave room for that.
#include "game/ui/display_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/ui/display_settings.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/options_menu.hpp"
#include "game/ui/settings.hpp"
#include "quorvellis/display.hpp"
#include "software_screen.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

// The display menu's content steps from about update 36.
constexpr int menu_update = 45;
// A chooser opened at update u steps from about u + 38 and, once chosen,
// has slid away about 38 ticks later.
constexpr int chooser_delay = 43;
constexpr int confirm_delay = 45;

// As the settings store writes it, so that an unchanged file stays byte for byte.
const std::string windowed_software = "[display]\ndriver=software\nscale=1\ntarget=window\n\n";

class DisplayMenu : public testing::SoftwareScreenTest {
 protected:
  // Held at that update of the run, released at the next.
  void press(int update, int key) {
    events.at[update].push_back(key_down(key));
    events.at[update + 1].push_back(key_up(key));
  }
  // Runs f at the start of that update.
  void at(int update, std::function<void()> f) { checks[update] = std::move(f); }

  void SetUp() override {
    SoftwareScreenTest::SetUp();
    folder.put("config", windowed_software);
    settings::reset_for_tests();
    events.after_push = [this](int update) {
      if (const auto found = checks.find(update); found != checks.end()) found->second();
    };
  }

  // Chooses resolution entry `entry` (0 full screen, n for n x 640 by
  // n x 480) and answers the question with `yes`.
  void choose_resolution(int entry, bool yes, const std::function<void()>& while_asked) {
    press(menu_update, SDLK_DOWN);
    press(menu_update + 2, SDLK_SPACE);
    int update = menu_update + 2 + chooser_delay;
    for (int i = 0; i < entry; ++i, update += 2) press(update, SDLK_DOWN);
    press(update, SDLK_SPACE);
    update += confirm_delay;
    at(update, while_asked);
    if (!yes) press(update, SDLK_DOWN);
    press(update + 2, SDLK_SPACE);
    press(update + 6, SDLK_ESCAPE);
  }

  static const quorvellis::display_settings& running() { return quorvellis::display::instance()->settings(); }
  std::string stored(const char* key) { return settings::get(settings::get_section("display"), key); }

  testing::manual_clock clock;
  testing::scripted_events events;
  std::map<int, std::function<void()>> checks;
};

TEST_F(DisplayMenu, AResolutionAnsweredNoBringsThePreviousWindowBackAndWritesNothing) {
  bool asked = false;
  choose_resolution(3, false, [&] {
    asked = true;
    EXPECT_EQ(active_display_settings.size(), (quorvellis::vector2<int>{1920, 1440}));
    EXPECT_EQ(running().size(), (quorvellis::vector2<int>{1920, 1440}));
  });
  display::config();
  EXPECT_TRUE(asked);
  EXPECT_EQ(running().size(), (quorvellis::vector2<int>{640, 480}));
  EXPECT_FALSE(running().full_screen);
  EXPECT_EQ(pending_display_settings.size(), (quorvellis::vector2<int>{640, 480}));
  EXPECT_EQ(config_file(), windowed_software);
}

TEST_F(DisplayMenu, AResolutionAnsweredYesIsWritten) {
  choose_resolution(2, true, [] {});
  display::config();
  EXPECT_EQ(running().size(), (quorvellis::vector2<int>{1280, 960}));
  EXPECT_EQ(stored("scale"), "2");
  EXPECT_EQ(stored("target"), "window");
  EXPECT_EQ(stored("driver"), "software");
  EXPECT_EQ(accepted_display_settings.size(), (quorvellis::vector2<int>{1280, 960}));
}

TEST_F(DisplayMenu, FullScreenKeepsThePendingSize) {
  bool asked = false;
  choose_resolution(0, false, [&] {
    asked = true;
    EXPECT_TRUE(pending_display_settings.full_screen);
    EXPECT_EQ(pending_display_settings.size(), (quorvellis::vector2<int>{640, 480}));
    EXPECT_TRUE(active_display_settings.full_screen);
  });
  display::config();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(running().full_screen);
}

TEST_F(DisplayMenu, ShowFpsFlipsAtOnceWithoutAQuestion) {
  std::vector<std::string> seen;
  const auto look = [&] { seen.push_back(stored("show_fps")); };
  press(menu_update, SDLK_DOWN);
  press(menu_update + 2, SDLK_DOWN);
  press(menu_update + 4, SDLK_SPACE);
  at(menu_update + 5, look);
  press(menu_update + 6, SDLK_SPACE);
  at(menu_update + 7, look);
  press(menu_update + 8, SDLK_ESCAPE);
  display::config();
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "off"}));
}

TEST_F(DisplayMenu, AFallenBackDriverIsShownAndTheMenuWrittenForAPersonToLookAt) {
  const std::vector<std::string> names = quorvellis::get_driver_names();
  ASSERT_EQ(names, (std::vector<std::string>{"opengl2", "software"}));
  // The chooser opens on "software"; up is "opengl2".
  press(menu_update, SDLK_SPACE);
  press(menu_update + chooser_delay, SDLK_UP);
  press(menu_update + chooser_delay + 2, SDLK_SPACE);
  const int answer = menu_update + chooser_delay + 2 + confirm_delay;
  press(answer, SDLK_SPACE);
  const int start = seams::finished_input_updates;
  clock.on_frame = [&] {
    if (!clock.captured && seams::finished_input_updates - start == answer + 6) clock.capture_next = true;
  };
  press(answer + 10, SDLK_ESCAPE);
  display::config();
  EXPECT_EQ(stored("driver"), "opengl2");
  EXPECT_EQ(pending_display_settings.driver, "opengl2");
  EXPECT_EQ(active_display_settings.driver, "software");
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-display-menu-fallback.png");
  // The selected row in the pink of values that differ (0xff8f8f, its green
  // and blue equal and well below its red, shaded by the font).
  const auto pinkish = [](quorvellis::color c) {
    const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
    return r >= 0xc0 && g >= 0x60 && r - g >= 0x40 && std::abs(g - b) <= 2;
  };
  int pink_rows_from = 480, pink_rows_to = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (pinkish(clock.captured->pixel(x, y))) {
        pink_rows_from = std::min(pink_rows_from, y);
        pink_rows_to = std::max(pink_rows_to, y);
      }
  // Only the first row, about 19 pixels high.
  EXPECT_LT(pink_rows_from, pink_rows_to);
  EXPECT_LT(pink_rows_to - pink_rows_from, 19);
}

TEST_F(DisplayMenu, CancellingAWindowOfTheOptionsMenuReturnsToIt) {
  // The options menu (three entries) steps from about update 35; the
  // display menu opened at 42 steps from about 80 and is gone by 125.
  press(40, SDLK_DOWN);
  press(42, SDLK_SPACE);
  press(85, SDLK_ESCAPE);
  bool back = false;
  at(130, [&] { back = quorvellis::display::instance() != nullptr; });
  press(130, SDLK_ESCAPE);
  options_menu();
  EXPECT_TRUE(back);
  EXPECT_EQ(config_file(), windowed_software);
}

}  // namespace
}  // namespace corvane::vantrel
