// The sample's cutscenes and its game script as the game meets them: every
// cutscene the title names plays headless through play_cutscene to its own
// end with nothing at warning level or above in the log, and a frame of the
// intro is written as a PNG.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "game/ui/resource_archive.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/play_cutscene.hpp"
#include "game/world/speech_bubble.hpp"
#include "support/log_capture.hpp"
#include "support/world/world_harness.hpp"

namespace corvane::vantrel {
namespace {

// Far more frames than the longest sample scene takes; a scene still
// running then is asked to quit, which play_cutscene passes out.
constexpr int frame_limit = 20000;

class SampleCutscene : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(resource_archive.add_archive(CORVANE_SAMPLE_ARCHIVE)); }

  void SetUp() override {
    input.clock.on_frame = [this] {
      if (input.clock.frames == frame_limit) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    };
  }
  void TearDown() override {
    EXPECT_EQ(log.lines_from(4), std::vector<std::string>{});
    game::clear_objects();
    game::set_current_level(nullptr);
    // The level's map dies with the tile caches when SDL shuts down.
    game::current().level_map = nullptr;
    game::current().speech_bubbles.clear();
    game::enable_auto_save();
  }

  testing::world_screen screen;
  testing::scripted_input input;
  corvane::testing::log_capture log;
};

TEST_P(SampleCutscene, PlaysToItsOwnEnd) {
  ASSERT_NO_THROW(play_cutscene(GetParam(), false));
  EXPECT_LT(input.clock.frames, frame_limit);
  EXPECT_GT(input.clock.frames, 1);
  EXPECT_TRUE(game::current().speech_bubbles.empty());
  EXPECT_TRUE(game::current().auto_save_allowed);
}

INSTANTIATE_TEST_SUITE_P(EveryTitleCutscene, SampleCutscene,
                         ::testing::Values("intro", "chapter1a", "chapter1b", "chapter2", "chapter3", "chapter4",
                                           "chapter5", "chapter6", "chapter7", "conclusion"),
                         [](const auto& info) { return info.param; });

using SampleIntroFrame = SampleCutscene;

// The frame in which the heroine's words stand whole: the cavern, her
// sprite and her bubble.
TEST_F(SampleIntroFrame, TheHeroineSpeaks) {
  const auto limit = input.clock.on_frame;
  input.clock.on_frame = [this, limit] {
    limit();
    const auto& bubbles = game::current().speech_bubbles;
    if (!input.clock.captured && !input.clock.capture_next && !bubbles.empty() &&
        bubbles.front()->phase() == speech_bubble::waiting)
      input.clock.capture_next = true;
  };
  play_cutscene("intro", false);
  ASSERT_TRUE(input.clock.captured);
  const quorvellis::bitmap& frame = *input.clock.captured;
  testing::write_frame_png(frame, "sample-intro-frame.png");
  // She walked in from x 40 at 2 pixels a tick for 60 ticks; her shirt is
  // her frame's middle, her feet on the floor's top at y 384.
  EXPECT_EQ(frame.pixel(160 + 32, 320 + 40) & 0x00ffffff, 0x3a6ad0u);
  EXPECT_NE(frame.pixel(160 + 32, 320 + 40) & 0x00ffffff, frame.pixel(400, 200) & 0x00ffffff);
}

}  // namespace
}  // namespace corvane::vantrel
