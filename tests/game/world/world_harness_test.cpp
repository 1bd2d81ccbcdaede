// The harness itself: scripted input through the real run loop, and a level
// on a real software display, written as a screenshot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/ui/quit_exception.hpp"
#include "game/ui/run_loop.hpp"
#include "game/world/game_state.hpp"
#include "level_fixture.hpp"

namespace corvane::vantrel {
namespace {

// Records each step's input; ends the run after `steps` steps.
struct input_probe : Interaction {
  void draw() override {}
  int step() override {
    held_right.push_back(Input::held(action_right));
    pressed_fire.push_back(Input::pressed(action_fire));
    return static_cast<int>(held_right.size()) == steps ? 1 : 0;
  }
  int steps = 8;
  std::vector<bool> held_right, pressed_fire;
};

TEST(WorldHarness, ScriptedInputReachesTheStepsOfARealRun) {
  testing::world_screen screen;
  testing::scripted_input input;
  input.hold(action_right, 2, 5);
  input.press(action_fire, 6);
  input_probe probe;
  EXPECT_EQ(run_interaction(probe), 1);
  // The events of input update n are seen by step n + 1.
  EXPECT_EQ(probe.held_right, (std::vector<bool>{false, false, true, true, true, false, false, false}));
  EXPECT_EQ(probe.pressed_fire, (std::vector<bool>{false, false, false, false, false, false, true, false}));
}

TEST(WorldHarness, AScriptedQuitEndsTheRun) {
  testing::world_screen screen;
  testing::scripted_input input;
  input.quit(3);
  input_probe probe;
  probe.steps = 100;
  EXPECT_THROW(run_interaction(probe), quit_exception);
  EXPECT_EQ(probe.held_right.size(), 3u);
}

// Draws the current level for one frame.
struct level_screen : Interaction {
  void draw(int fraction) override { game::current_level()->draw(game::current_frame_view(fraction)); }
  int step() override { return 1; }
};

using WorldScreenshot = testing::LevelTest;

TEST_F(WorldScreenshot, ALevelOnTheSoftwareDisplay) {
  testing::world_screen screen;
  put_map("shot_back", {"#."});
  put_map("shot_play", {"....................", "....................", "..#......#..........",
                        ".....d..............", "####################"});
  content.put_area("shot", "room r:\n    layer shot_back normal\n    layer shot_play primary\n"
                           "    door 3 r 0 pic 1\n");
  game::set_current_level(find_level("shot/r"));
  game::set_view(0, 0);
  testing::scripted_input input;
  input.clock.capture_next = true;
  level_screen shot;
  run_interaction(shot);
  ASSERT_TRUE(input.clock.captured);
  // The door's picture, tile 1 of "doors", stands on its cell.
  EXPECT_EQ(input.clock.captured->pixel(5 * 32 + 3, 3 * 32 + 3) & 0x00ffffff, 0x00a10000u);
  testing::write_frame_png(*input.clock.captured, "world-level.png");
}

}  // namespace
}  // namespace corvane::vantrel
