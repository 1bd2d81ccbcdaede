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

// Each test gets a fresh fixture, but the update counter in seams runs on across tests, so the
// fixture notes where it began and counts from there. Keys and captures have to be set up before a
// runner is called, as it returns only once its menu has closed.
class Menus : public testing::SoftwareScreenTest {
 protected:
  // Held at the given update of the next run, released at the one after.
  void press(int update, int key) {
    // The caller counts from the start of the next run, the script from the fixture's start. If an
    // earlier run finished 3 updates, press(0, key) goes down at 3 and up at 4.
    update += updates_so_far();
    events.at[update].push_back(key_down(key));
    events.at[update + 1].push_back(key_up(key));
  }
  // Counted as the script counts them.
  int updates_so_far() const { return seams::finished_input_updates - first_update; }
  // The frame drawn after that many ticks of the run.
  void capture_after(int ticks) {
    // Read now and copied into the callback, which runs after this call has returned; a second run
    // therefore counts its own ticks.
    const int start = seams::finished_input_updates;
    clock.on_frame = [this, start, ticks] {
      // Several frames can share one update count, four 5 ms frames to a 20 ms tick; the check on
      // captured stops further requests once a picture is there.
      if (!clock.captured && seams::finished_input_updates - start == ticks) clock.capture_next = true;
    };
  }
  quorvellis::color at(int x, int y) const { return clock.captured->pixel(x, y) & 0x00ffffffu; }

  testing::manual_clock clock;
  testing::scripted_events events;
  const int first_update = seams::finished_input_updates;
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
    // Extends the script for this runner alone: press() adds the updates that the runners before
    // it used.
    press(r.update, SDLK_ESCAPE);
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
    press(r.update, SDLK_SPACE);
    EXPECT_EQ(r.run(), r.expected) << r.name;
  }
}

TEST_F(Menus, TheCallersSelectionStaysAsItWas) {
  const menu_list list(labels, 0);
  // Down moves the runner's selection from 0 to 1 and is up again at update 1, before Space
  // confirms at 2.
  press(0, SDLK_DOWN);
  press(2, SDLK_SPACE);
  EXPECT_EQ(run_menu("Title", list), 1);
  EXPECT_EQ(list.selected, 0);
}

TEST_F(Menus, ADisabledEntryKeepsTheMenuOpen) {
  menu_list list;
  list.add_text("Locked", false);
  list.add_text("Open");
  // Entry 0 is disabled, so this confirm must not end the run; only then can the later Down and
  // Space give 1.
  press(0, SDLK_SPACE);
  press(2, SDLK_DOWN);
  press(4, SDLK_SPACE);
  EXPECT_EQ(run_menu("", list), 1);
}

TEST_F(Menus, AnOnSelectEntryRunsOnEveryConfirmAndTheMenuStaysOpen) {
  int calls = 0;
  menu_list list;
  list.add_text("Toggle", [&] { ++calls; });
  list.add_text("Done");
  press(0, SDLK_SPACE);
  press(2, SDLK_SPACE);
  press(4, SDLK_DOWN);
  press(6, SDLK_SPACE);
  EXPECT_EQ(run_menu("", list), 1);
  EXPECT_EQ(calls, 2);
}

TEST_F(Menus, ACentredMenuAndAPulldownHalfwayInAreWrittenForAPersonToLookAt) {
  const menu_list list(labels, 1);
  capture_after(2);
  press(3, SDLK_ESCAPE);
  EXPECT_EQ(run_menu("Title", list), -1);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-menu-centred.png");

  // The callback asks for no frame while a picture is held, so the second capture needs this
  // reset.
  clock.captured.reset();
  // Half of the 34 ticks to the resting place: the top edge is then at -59 + 8 * 17 = 77.
  capture_after(17);
  press(pulldown_running_update, SDLK_ESCAPE);
  EXPECT_EQ(run_pulldown_menu(list), -1);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "ui-menu-pulldown-halfway.png");
}

}  // namespace
}  // namespace corvane::vantrel
