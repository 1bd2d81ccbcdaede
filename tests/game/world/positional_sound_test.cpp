/*
 * Plays a sound at chosen map positions and checks the volume each ear gets, or that nothing is
 * played at all. The fixture writes the "step" effect, keeps the recording output and sets the
 * view to the map's origin, so positions can be read as screen pixels. Each played sound then
 * shows up as a stream in that output.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"
#include "recording_sound.hpp"

namespace corvane::vantrel {
namespace {

class PositionalSound : public ::testing::Test {
 protected:
  void SetUp() override {
    sound.put_effect("step");
    output = sound.output;
    game::set_view(0, 0);
  }

  testing::recording_sound sound;
  testing::recording_output* output = nullptr;
};

TEST_F(PositionalSound, EachEarHearsTheSourceFallingWithTheSquareOfItsDistance) {
  ASSERT_NE(output, nullptr);
  const boost::shared_ptr<Sound> step = get_sound("step");
  EXPECT_EQ(get_sound("step"), step);
  struct placed {
    int x, y;
    bool heard;
    std::pair<int, int> volumes;
  };
  // The left ear sits at x 0 and the right at x 640. At x 1040 the left gets 255 * 65536 / 1040^2
  // = 15 and the right 255 * 65536 / 400^2 = 104.
  for (const placed& p : std::vector<placed>{
           {320, 240, true, {163, 163}},  // the view's centre: 255 * 65536 / 320^2
           {1040, 240, true, {15, 104}},  // 400 pixels right of the right edge
           {1740, 240, false, {}},        // 1100 pixels right: 5 and 13
       }) {
    output->streams.clear();
    game::play_positional_sound(step, p.x, p.y, 255);
    ASSERT_EQ(output->streams.size(), p.heard ? 1u : 0u) << p.x;
    if (p.heard) {
      EXPECT_EQ(output->streams[0]->volumes(), p.volumes) << p.x;
      EXPECT_TRUE(output->streams[0]->is_playing());
    }
  }
}

TEST_F(PositionalSound, FarSourcesDoNotOverflowTheDistance) {
  ASSERT_NE(output, nullptr);
  // One squared offset is about 4 * 10^18, far past 32 bits; the sum of both, about 8 * 10^18,
  // still fits a signed 64-bit integer.
  game::play_positional_sound(get_sound("step"), 2000000000, -2000000000, 255);
  EXPECT_TRUE(output->streams.empty());
}

}  // namespace
}  // namespace corvane::vantrel
