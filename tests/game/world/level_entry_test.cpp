// Entering a level and the active area around the view.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tick_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

class LevelEntry : public testing::GameTest {};

// 40 x 30 tiles with entry 3 ('d') at tile (20, 15): the heroine arrives at
// pixel (656, 496).
const std::vector<std::string> wide_rows = [] {
  // Rows come first: rows[15][20] is tile y 15, tile x 20. The arrival point is the middle of that
  // tile, 20 * 32 + 16 = 656 and 15 * 32 + 16 = 496.
  std::vector<std::string> rows(30, std::string(40, '.'));
  rows[15][20] = 'd';
  return rows;
}();

TEST_F(LevelEntry, TheOldObjectsAreDeactivatedAndThePlayerKeepsHerPlaceOnTheScreen) {
  use_level("le_old", std::vector<std::string>(20, std::string(30, '.')));
  use_level("le_new", wide_rows);
  game::set_current_level(find_level("le_old/r"));
  add("a", 100, 100);
  add_player(400, 300);
  game::set_view(100, 100);  // the heroine at (300, 200) on the screen
  game::enter_level("le_new/r", 3);
  // Objects are deactivated in the order they were added, the old player included. The heroine is
  // then made anew in the new level.
  EXPECT_EQ(log, (strings{"deactivate a", "deactivate player"}));
  EXPECT_EQ(testing::actors_double().calls, (strings{"player 656 496 2", "shadow"}));
  const game::state& s = game::current();
  EXPECT_EQ(s.level_name, "le_new/r");
  EXPECT_EQ(game::current_level(), find_level("le_new/r"));
  // The level is 1280 x 960 pixels, so a 640 x 480 view may go as far as (640, 480). The wanted
  // (356, 296) is inside that, and no edge disturbs the sum.
  EXPECT_EQ(s.view_x, 656 - 300);
  EXPECT_EQ(s.view_y, 496 - 200);
  // Both views have to agree after an entry, so that the jump between levels does not count as
  // movement of the view.
  EXPECT_EQ(s.previous_view_x, s.view_x);
  EXPECT_EQ(s.previous_view_y, s.view_y);
  EXPECT_EQ(s.spawn_rect, game::view_tile_rect(320, 240));
  EXPECT_EQ(s.active_area, game::view_tile_rect(640, 480));
  // The door the heroine came through stands open.
  for (int door = 0; door < game::door_count; ++door)
    EXPECT_EQ(s.door_timers[static_cast<std::size_t>(door)], door == 3 ? 32 : 0) << door;
}

// The level is 320 x 64 pixels, smaller than the screen. Keeping the heroine at (300, 200) on the
// screen, with her arrival at (16, 16), would ask for a view of (-284, -184), which is held at 0.
TEST_F(LevelEntry, TheLevelsEdgesStopTheView) {
  use_level("le_edge", {"a.........", ".........."});
  add_player(600, 400);
  game::set_view(300, 200);
  game::enter_level("le_edge/r", 0);
  EXPECT_EQ(game::current().view_x, 0);
  EXPECT_EQ(game::current().view_y, 0);
}

TEST_F(LevelEntry, OverlandLevelsAndEntriesThatAreNoDoorOpenNoDoor) {
  use_level("le_over", {"a..."}, "    overland\n");
  use_level("le_far", {"a..."});
  // A timer left from before has to be cleared by the entry, even when the entry opens no door of
  // its own.
  game::current().door_timers[5] = 7;
  game::enter_level("le_over/r", 0);
  game::enter_level("le_far/r", 0x41);  // no spawn there: only logged
  for (int t : game::current().door_timers) EXPECT_EQ(t, 0);
}

TEST_F(LevelEntry, FailuresAreLoggedAndPassedOn) {
  // A failing entry script ends only itself; placing the heroine fails here.
  use_level("le_failing", {"a..."}, "    on entry:\n        div_round(1, 0)\n");
  // Stays in force for the rest of the test, so both later entries would fail at placing the
  // heroine if they got that far.
  testing::actors_double().on_make_player = [] { throw std::runtime_error("no heroine"); };
  try {
    game::enter_level("nowhere", 0);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Level does not exist: 'nowhere'");
  }
  EXPECT_EQ(game::current().level_name, "nowhere");  // nothing rolled back
  logs.clear();
  EXPECT_THROW(game::enter_level("le_failing/r", 0), std::exception);
  // The order matters: the script error is logged and swallowed first, then the failure to place
  // the heroine is logged and thrown on.
  EXPECT_EQ(errors(), (strings{"Exception in level script: Scripting error", "Exception activating level..."}));
  logs.clear();
  struct throwing : testing::box_entity {
    void deactivate() override { throw std::runtime_error("no"); }
  };
  game::add_object(object_ptr(new throwing));
  EXPECT_THROW(game::enter_level("le_failing/r", 0), std::runtime_error);
  // A single error means the entry stopped while clearing the old objects, before the script and
  // the heroine, which would have logged their own.
  EXPECT_EQ(errors(), strings{"Exception clearing level..."});
}

TEST_F(LevelEntry, ABoxThatOnlyTouchesTheActiveAreaIsOutside) {
  game::current().active_area = {1, 1, 3, 3};  // pixels 32 to 96 each way
  auto& e = add("e", 0, 0);                    // 32 x 32, hot spot in the middle
  struct place_case {
    int x, y;  // 1/8 pixel
    bool inside;
  };
  // The box reaches 16 pixels to either side. At x 16 it covers 0 to 32 and merely meets the
  // area's edge, and 1/8 pixel further it overlaps. At x 112 it starts at 96, just past the other
  // side.
  for (const place_case& c : std::vector<place_case>{{16 * 8, 64 * 8, false},
                                                     {16 * 8 + 1, 64 * 8, true},
                                                     {112 * 8, 64 * 8, false},
                                                     {112 * 8 - 1, 64 * 8, true},
                                                     {64 * 8, 16 * 8, false},
                                                     {64 * 8, 16 * 8 + 1, true},
                                                     {64 * 8, 112 * 8, false},
                                                     {64 * 8, 112 * 8 - 1, true},
                                                     {64 * 8, 64 * 8, true}}) {
    e.set_position(c.x, c.y);
    EXPECT_EQ(game::in_active_area(object_ptr(&e)), c.inside) << c.x << " " << c.y;
  }
}

}  // namespace
}  // namespace corvane::vantrel
