// The menu runners on the run loop, driven by scripted keys: 5 ms frames,
// 20 ms ticks, update 0 the menu's first tick.
#include "game/ui/menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/font_cache.hpp"
#include "game/ui/loop_seams.hpp"
#include "software_screen.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

// Three entries: 59 high, resting as a pulldown at the first -59 + 8k not
// below (480 - 59) / 2 = 210, 213, after 34 ticks; the content steps from
// the 36th tick (update 35).
constexpr int pulldown_running_update = 40;

class Menus : public testing::SoftwareScreenTest {
 protected:
  // Held at update u, released at u + 1.
  void press(int update, int key) {
    events.at[update].push_back(key_down(key));
    events.at[update + 1].push_back(key_up(key));
  }
  // The frame drawn after that many ticks of the run.
  void capture_after(int ticks) {
    const int start = seams::finished_input_updates;
    clock.on_frame = [this, start, ticks] {
      if (!clock.captured && seams::finished_input_updates - start == ticks) clock.capture_next = true;
    };
  }
  quorvellis::color at(int x, int y) const { return clock.captured->pixel(x, y) & 0x00ffffffu; }

  testing::manual_clock clock;
  testing::scripted_events events;
  const std::vector<std::string> labels{"Continue", "Options", "Quit"};
};

TEST_F(Menus, CancelGivesMinusOneFromEveryRunner) {
  struct runner {
    const char* name;
    std::function<int()> run;
    int update;
  };
  const menu_list list(labels, 1);
  for (const runner& r : {
           runner{"run_menu", [&] { return run_menu("Title", list); }, 0},
           runner{"run_choice_menu", [&] { return run_choice_menu("Title", labels, 1); }, 0},
           runner{"run_pulldown_menu", [&] { return run_pulldown_menu(list); }, pulldown_running_update},
           runner{"run_pulldown_choice_menu", [&] { return run_pulldown_choice_menu(labels, 1); },
                  pulldown_running_update},
       }) {
    testing::scripted_events script;
    script.at[r.update] = {key_down(SDLK_ESCAPE)};
    script.at[r.update + 1] = {key_up(SDLK_ESCAPE)};
    EXPECT_EQ(r.run(), -1) << r.name;
  }
}

TEST_F(Menus, ConfirmGivesTheSelectedIndexFromZero) {
  struct runner {
    const char* name;
    std::function<int()> run;
    int update, expected;
  };
  menu_list list(labels, 0);
  for (const runner& r : {
           runner{"run_menu", [&] { return run_menu("Title", list); }, 0, 0},
           runner{"run_choice_menu", [&] { return run_choice_menu("", labels, 2); }, 0, 2},
           runner{"run_pulldown_choice_menu", [&] { return run_pulldown_choice_menu(labels, 1); },
                  pulldown_running_update, 1},
       }) {
    testing::scripted_events script;
    script.at[r.update] = {key_down(SDLK_SPACE)};
    script.at[r.update + 1] = {key_up(SDLK_SPACE)};
    EXPECT_EQ(r.run(), r.expected) << r.name;
  }
}

TEST_F(Menus, TheCallersSelectionStaysAsItWas) {
  const menu_list list(labels, 0);
  press(0, SDLK_DOWN);
  press(2, SDLK_SPACE);
  EXPECT_EQ(run_menu("Title", list), 1);
  EXPECT_EQ(list.selected, 0);
}

TEST_F(Menus, ADisabledEntryKeepsTheMenuOpen) {
  menu_list list;
  list.add_text("Locked", false);
  list.add_text("Open");
  press(0, SDLK_SPACE);
  press(2, SDLK_DOWN);
  press(4, SDLK_SPACE);
  EXPECT_EQ(run_menu("", list), 1);
}

TEST_F(Menus, AnOnSelectEntryRunsOnEveryConfirmAndTheMenuStaysOpen) {
  int toggles = 0;
  menu_list list;
  list.add_text("Sound: on", [&] { ++toggles; });
  for (const int update : {0, 2, 4}) press(update, SDLK_SPACE);
  press(6, SDLK_ESCAPE);
  EXPECT_EQ(run_menu("Options", list), -1);
  EXPECT_EQ(toggles, 3);
}

TEST_F(Menus, ACentredMenuShowsItsTitleAboveTheList) {
  const menu_list list(labels, 1);
  const auto f = get_font("VeraSeBd.ttf", 16);
  const formatted_text title("Ilvar's journey", 512, f);
  const int width = std::max(title.width(), list.width());
  const int x = (640 - width) / 2, y = (480 - (title.height() + list.height())) / 2;
  capture_after(3);
  press(5, SDLK_ESCAPE);
  run_menu("Ilvar's journey", list);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-menu.png");
  // The cursor on the second row below the title.
  const int cursor_y = y + title.height() + 19 + 1;
  EXPECT_EQ(at(x, cursor_y), testing::cursor_colour);
  EXPECT_EQ(at(x + 15, cursor_y + 15), testing::cursor_colour);
  EXPECT_NE(at(x, cursor_y - 1), testing::cursor_colour);
  EXPECT_NE(at(x + 16, cursor_y), testing::cursor_colour);
  // The title in amber somewhere in its rows.
  bool amber = false;
  for (int row = y; row < y + title.height(); ++row)
    for (int column = x; column < x + width; ++column) amber = amber || at(column, row) == 0xffc000;
  EXPECT_TRUE(amber);
}

TEST_F(Menus, APulldownMenusEntriesStartAtTheWindowsTop) {
  const menu_list list(labels, 0);
  const int x = (640 - list.width()) / 2;
  capture_after(pulldown_running_update);
  press(pulldown_running_update + 2, SDLK_ESCAPE);
  EXPECT_EQ(run_pulldown_menu(list), -1);
  ASSERT_TRUE(clock.captured);
  // Resting at y 213: the black background's top row, then the cursor.
  EXPECT_EQ(at(x, 213), 0x000000u);
  EXPECT_EQ(at(x, 214), testing::cursor_colour);
  EXPECT_EQ(at(x + 15, 229), testing::cursor_colour);
  EXPECT_NE(at(x, 230), testing::cursor_colour);
}

TEST_F(Menus, APulldownMenuHalfwayInIsWrittenAsAPicture) {
  const menu_list list(labels, 0);
  capture_after(17);
  press(pulldown_running_update, SDLK_ESCAPE);
  run_pulldown_menu(list);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-pulldown-menu.png");
  // After 17 ticks the window's top is at -59 + 136 = 77: the cursor there.
  const int x = (640 - list.width()) / 2;
  EXPECT_EQ(at(x, 78), testing::cursor_colour);
}

}  // namespace
}  // namespace corvane::vantrel
