// Readings of the input state that count a key pressed and let go between
// two updates, which leaves its action pressed in that tick but not held.
#include "game/ui/input_taps.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <vector>

#include "input_ticks.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

class InputTaps : public testing::InputTicksTest {
 protected:
  // Which of left, right, up and down the cursor steps towards this tick.
  static std::array<bool, 4> moves() {
    return {cursor_moves(action_left), cursor_moves(action_right), cursor_moves(action_up),
            cursor_moves(action_down)};
  }
};

TEST_F(InputTaps, ATapWithinOneTickStepsTheCursorOnceTowardsItsDirection) {
  struct tap_case {
    int key;
    std::array<bool, 4> moves;
  };
  for (const tap_case& c : std::vector<tap_case>{{SDLK_LEFT, {true, false, false, false}},
                                                 {SDLK_d, {false, true, false, false}},
                                                 {SDLK_UP, {false, false, true, false}},
                                                 {SDLK_PAGEDOWN, {false, false, false, true}}}) {
    update({key_down(c.key), key_up(c.key)});
    EXPECT_EQ(moves(), c.moves) << SDL_GetKeyName(c.key);
    update();
    EXPECT_EQ(moves(), (std::array<bool, 4>{})) << SDL_GetKeyName(c.key);
  }
}

TEST_F(InputTaps, AHeldDirectionStepsOnItsPressAndEvery16Ticks) {
  update({key_down(SDLK_DOWN)});
  std::vector<int> steps;
  for (int t = 0; t < 40; ++t, update())
    if (cursor_moves(action_down)) steps.push_back(t);
  EXPECT_EQ(steps, (std::vector<int>{0, 16, 32}));
}

// Both held cancel out, as the axis does; a tap against a held direction
// still counts.
TEST_F(InputTaps, OppositeDirectionsHeldTogetherStepNeitherWayButATapDoes) {
  update({key_down(SDLK_DOWN), key_down(SDLK_UP)});
  EXPECT_EQ(moves(), (std::array<bool, 4>{}));
  update({key_up(SDLK_UP)});
  update({key_down(SDLK_UP), key_up(SDLK_UP)});
  EXPECT_EQ(moves(), (std::array<bool, 4>{false, false, true, false}));
}

TEST_F(InputTaps, HeldOrTappedCountsAPressLetGoWithinItsTick) {
  update({key_down(SDLK_ESCAPE), key_up(SDLK_ESCAPE)});
  EXPECT_TRUE(held_or_tapped(action_menu));
  EXPECT_TRUE(held_or_tapped(action_cancel));
  EXPECT_FALSE(held_or_tapped(action_fire));
  update();
  EXPECT_FALSE(held_or_tapped(action_menu));
  update({key_down(SDLK_x)});
  update();
  EXPECT_TRUE(held_or_tapped(action_fire));
}

}  // namespace
}  // namespace corvane::vantrel
