// The game frame: the HUD over the level, its failures, and one frame of a
// running game on the software display for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/run_loop.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/world/hud.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "status_bar_tiles.hpp"
#include "tick_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// The draws of one call, as "x y width colour" in pixels at row y.
strings draws_at_row(const std::vector<bitmap_region_call>& calls, int y) {
  strings out;
  // Positions and widths are in 1/256 pixel, so only draws that start exactly on row y are kept.
  // Each gives its x, its width and the colour of its bitmap's first pixel without the top byte.
  for (const bitmap_region_call& c : calls)
    if (c.dst_y == y * 256)
      out.push_back(std::to_string(c.dst_x / 256) + " " + std::to_string(c.width / 256) + " " +
                    std::to_string(c.bitmap.pixel(0, 0) & 0xffffff));
  return out;
}

// Gives each test the status bar's tiles, an item table with one spell and the collar, and an
// empty level of its own.
class GameFrame : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    testing::mount_bar_tiles();
    // The table gives each item name its number: the spell is 3 and the collar 4, the numbers the
    // HUD test expects to see again.
    testing::actors_double().items = {{"FIRE_MAGIC", 3}, {"COLLAR_SPELL_SUPPRESSION", 4}};
    testing::actors_double().calls.clear();
    static int tests_so_far = 0;
    use_level("frame" + std::to_string(++tests_so_far), {"......"});
  }
  void TearDown() override {
    // The item table is shared with other tests, so it is put back before the base class cleans
    // up.
    testing::actors_double().items = {{"HEALING_POTION", 0}, {"MANA_POTION", 1}};
    GameTest::TearDown();
  }
};

// Records what each of its draws was given: the frame view and the look
// every tile draw then takes.
struct frame_probe : testing::recording_entity {
  using recording_entity::recording_entity;
  void draw_subpixel(const frame_view& view, int, int) override {
    views.push_back(view);
    // Has to be read during the draw, since the override may be in force only while the level is
    // drawn.
    level_looks.push_back(tile_flags_override::current());
  }
  void draw_hud() override { hud_looks.push_back(tile_flags_override::current()); }
  std::vector<frame_view> views;
  std::vector<int> level_looks, hud_looks;
};

TEST(FrameView, TheViewMovesFromThePreviousToTheCurrentByTheTickFraction) {
  struct view_case {
    int previous_x, previous_y, x, y, fraction;
    int view_x, view_y;  // 1/256 pixel
  };
  // At fraction 64 a quarter of the way is covered: from 10 to 30 that is 10 + 20 / 4 = 15, and
  // going back from 30 to 10 it is 25. The step of one pixel at fraction 3 gives 3 and -3, so
  // nothing is rounded to whole pixels.
  for (const view_case& c : std::vector<view_case>{{10, 20, 30, 60, 0, 10 * 256, 20 * 256},
                                                   {10, 20, 30, 60, 64, 15 * 256, 30 * 256},
                                                   {10, 20, 30, 60, 256, 30 * 256, 60 * 256},
                                                   {30, 60, 10, 20, 64, 25 * 256, 50 * 256},
                                                   {0, 0, 1, -1, 3, 3, -3},
                                                   {5, 5, 5, 5, 200, 5 * 256, 5 * 256}}) {
    game::state& s = game::current();
    s.previous_view_x = c.previous_x;
    s.previous_view_y = c.previous_y;
    s.view_x = c.x;
    s.view_y = c.y;
    s.frame_count = 77;
    const frame_view v = game::current_frame_view(c.fraction);
    EXPECT_EQ(v.view_x, c.view_x) << c.fraction;
    EXPECT_EQ(v.view_y, c.view_y) << c.fraction;
    EXPECT_EQ(v.frame_counter, 77);
    EXPECT_EQ(v.fraction, c.fraction);
  }
  // This test runs without a fixture, so it has to clear the shared state itself.
  game::state& s = game::current();
  s.previous_view_x = s.previous_view_y = s.view_x = s.view_y = s.frame_count = 0;
}

TEST_F(GameFrame, TheLevelIsDrawnOnTheBlendedViewAndMonochromeInThePlayersPhase) {
  const boost::intrusive_ptr<frame_probe> probe(new frame_probe("probe", log, 100, 100));
  game::add_object(probe);
  game::state& s = game::current();
  s.previous_view_x = 0;
  s.view_x = 8;
  // Halfway from 0 to 8 the view stands at pixel 4.
  game::draw(128);
  game::game_variable("player_phase") = 1;
  // Fraction 0 shows the previous view, so x is 0 although view_x is still 8.
  game::draw(0);
  ASSERT_EQ(probe->views.size(), 2u);
  EXPECT_EQ(probe->views[0].view_x, 4 * 256);
  EXPECT_EQ(probe->views[0].fraction, 128);
  EXPECT_EQ(probe->views[1].view_x, 0);
  // The override covers the level's drawing only, not the HUD.
  EXPECT_EQ(probe->level_looks, (std::vector<int>{0, tile_mono}));
  EXPECT_EQ(probe->hud_looks, (std::vector<int>{0, 0}));
  // The override must end with the level's drawing, or later draws would turn monochrome as well.
  EXPECT_EQ(tile_flags_override::current(), 0);
}

TEST_F(GameFrame, TheHudShowsTheBarsTheSpellAndEachLivingObjectsOwnPart) {
  game::state& s = game::current();
  s.life = 7;
  s.max_life = 11;
  s.mana = 4;
  s.max_mana = 9;
  s.frame_count = 42;
  game::game_variable("difficulty") = 0;  // half values
  testing::actors_double().equipped_names[0] = "FIRE_MAGIC";
  // Equips item 4, the collar, which is what makes the marker appear over the spell's icon.
  testing::actors_double().equipped = {4};
  add("a", 100, 100);
  add("dead", 100, 100).mark_dead();
  std::vector<bitmap_region_call> frame, life, mana;
  {
    testing::bitmap_region_recorder recorder;
    game::draw(0);
    frame = recorder.calls;
  }
  {
    testing::bitmap_region_recorder recorder;
    // The bar drawn alone serves as the expected picture: 11 / 2 gives 5 and 7 / 2 gives 3, both
    // truncated.
    game::draw_status_bar(16, 16, game::life_bar, false, 5, 3);
    life = recorder.calls;
  }
  {
    testing::bitmap_region_recorder recorder;
    // Here 9 / 2 gives 4 and 4 / 2 gives 2.
    game::draw_status_bar(16, 32, game::mana_bar, false, 4, 2);
    mana = recorder.calls;
  }
  EXPECT_EQ(draws_at_row(frame, 16), draws_at_row(life, 16));
  EXPECT_EQ(draws_at_row(frame, 32), draws_at_row(mana, 32));
  // The icon is asked for at (16, 48) with item number 3 and the frame counter 42.
  EXPECT_EQ(testing::actors_double().calls, strings{"icon 16 48 3 42"});
  EXPECT_EQ(draws_at_row(frame, 48), strings{"16 16 " + std::to_string(testing::suppression_marker_colour)});
  // The object marked dead is still in the game but must not draw its part.
  EXPECT_EQ(log, strings{"hud a"});
  EXPECT_EQ(s.hud_bar_count, 0);
}

TEST_F(GameFrame, NoIconForAnEmptyOrUnknownSpellAndNoMarkerWithoutTheCollar) {
  for (const std::string& spell : strings{"", "NO_SUCH_SPELL"}) {
    testing::actors_double().equipped_names[0] = spell;
    testing::bitmap_region_recorder recorder;
    game::draw(0);
    EXPECT_EQ(draws_at_row(recorder.calls, 48), strings{}) << spell;
  }
  EXPECT_EQ(testing::actors_double().calls, strings{});
}

TEST_F(GameFrame, TheOverlayAndTheHintAreDrawnOnlyWhileTheirTimersRun) {
  // Returns the lowest row at which any draw of one frame starts, enough to tell the bars, the
  // overlay and the hint apart by their height on the screen.
  const auto lowest_row = [] {
    testing::bitmap_region_recorder recorder;
    game::draw(0);
    int lowest = 0;
    for (const bitmap_region_call& c : recorder.calls) lowest = std::max(lowest, c.dst_y / 256);
    return lowest;
  };
  EXPECT_LT(lowest_row(), 200);
  game::current().help_hint_timer = 5;
  EXPECT_GE(lowest_row(), 456);  // the hint's glyphs from y 456
  // The hint lies lower than the overlay, so it has to be off for the overlay's row to be the
  // result.
  game::current().help_hint_timer = 0;
  game::set_overlay_text("Overlay", 3);
  EXPECT_GE(lowest_row(), 230);
  EXPECT_LT(lowest_row(), 456);
}

TEST_F(GameFrame, ADoorPicturePastItsSetIsLoggedOnceAndEveryFrameGoesOn) {
  use_level("frame_bad_door", {"a....."}, "    door 0 frame_bad_door/r 0 pic 99\n");
  for (int frame = 0; frame < 3; ++frame) EXPECT_NO_THROW(game::draw(0)) << frame;
  const strings e = errors();
  // The bad picture is met in each of the three frames but reported only the first time.
  EXPECT_EQ(std::count(e.begin(), e.end(), "Attempted to access out-of-bounds tile: doors:99"), 1);
  // The failure is dealt with below game::draw. If it reached the handler there, the rest of that
  // frame would be lost.
  EXPECT_EQ(std::count(e.begin(), e.end(), "Exception in game::draw..."), 0);
}

TEST_F(GameFrame, ARunningGameOnTheSoftwareDisplay) {
  testing::world_screen screen;
  // 20 by 15 tiles of 32 pixels make 640 by 480.
  put_map("frame_shot_map", {"....................", "....................", "..#......#..........",
                             ".....a..............", "....................", "....................",
                             "....................", "....................", "....................",
                             "....................", "....................", "....................",
                             "....................", "....................", "####################"});
  content.put_area("frame_shot", "room r:\n    layer frame_shot_map primary\n");
  game::current().level_name = "frame_shot/r";
  game::set_current_level(find_level("frame_shot/r"));
  game::set_view(0, 0);
  game::state& s = game::current();
  s.life = 60;
  s.max_life = 100;
  s.mana = 30;
  s.max_mana = 50;
  game::game_variable("difficulty") = 1;
  testing::actors_double().equipped_names[0] = "FIRE_MAGIC";
  // This text and the hint get 50 ticks, far more than the three the game runs, so both are still
  // showing when the frame is captured.
  game::set_overlay_text("The frame of a running game", 50);
  s.help_hint_timer = 50;
  int ticks = 0;
  add_player(176, 112).on_update = [&](testing::recording_entity&) {
    // Ends the game from inside the third update. The loop must then stop without a further tick,
    // as the count below checks.
    if (++ticks == 3) game::current().game_ended = true;
  };
  game::fix_view();
  testing::scripted_input input;
  input.clock.capture_next = true;
  GameInteraction game_screen;
  EXPECT_EQ(run_interaction(game_screen), 1);
  EXPECT_EQ(ticks, 3);
  // Must stop the test on failure, because the lines below read through the captured picture.
  ASSERT_TRUE(input.clock.captured);
  // The wall tile at (2, 2) and the life bar's cap at (16, 16).
  EXPECT_EQ(input.clock.captured->pixel(2 * 32 + 3, 2 * 32 + 3) & 0xffffff, testing::plain_tile_colour(1) & 0xffffff);
  EXPECT_EQ(input.clock.captured->pixel(18, 18) & 0xffffff, testing::bar_tile_colours[3] & 0xffffff);
  // The colour checks above do not stop the test, so the picture is written even when one of them
  // fails.
  testing::write_frame_png(*input.clock.captured, "world-game-frame.png");
}

}  // namespace
}  // namespace corvane::vantrel
