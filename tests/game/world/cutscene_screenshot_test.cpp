// A cutscene frame as the player sees it, played whole on the software
// display and written as a PNG: a level, two actors, a bubble over one of
// them, the caption and the skip prompt.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/ui/sound_registry.hpp"
#include "game/world/play_cutscene.hpp"
#include "cutscene_fixture.hpp"

namespace corvane::vantrel {
namespace {

using CutsceneScreenshot = testing::CutsceneTest;

TEST_F(CutsceneScreenshot, AFrameOfAScene) {
  put_map("cs_shot_back", {"#.#.#.#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#.#.#.#"});
  put_map("cs_shot_play", {"......................", "......................", "......................",
                           "......................", "......................", "......................",
                           "......................", "......................", "......................",
                           "......................", "......................", "......................",
                           "######################", "######################", "######################",
                           "######################"});
  content.put_area("cs_shot", "room r:\n    layer cs_shot_back normal\n    layer cs_shot_play primary\n");
  put_cutscene("cs_shot_scene",
               "# The heroine walks in while her friend waits.\n"
               "level cs_shot/r 16 0\n"
               "create heroine 40 368 cs_sprites 2 2 0\n"
               "create friend 420 368 cs_sprites 5\n"
               "set_hot_spot friend 8 0\n"
               "set_text [Long ago, in the hills,\nthe two friends met again.]\n"
               "advance 4\n"
               "set_scroll 1 0\n"
               "speak friend ffff80 [There you are!]\n"
               "advance 30\n"
               "play_sound cs_shot_now\n"
               "advance 3\n");
  // A key before the bubble opens shows the prompt.
  input.press(action_fire, 1);
  seams::sound_play_hook = [this](const Sound&, int, int) { input.clock.capture_next = true; };
  play_cutscene("cs_shot_scene", false);
  seams::sound_play_hook = nullptr;
  ASSERT_TRUE(input.clock.captured);
  const quorvellis::bitmap& frame = *input.clock.captured;
  testing::write_frame_png(frame, "cutscene-frame.png");

  // The friend's sprite stands where the view (16 + 31 pixels scrolled)
  // puts it; the ground under it is the level's.
  const int view_x = 16 + 31;
  EXPECT_EQ(frame.pixel(420 - view_x + 8, 368 + 8) & 0x00ffffff, testing::plain_tile_colour(5) & 0x00ffffff);
  EXPECT_EQ(frame.pixel(300, 12 * 32 + 16) & 0x00ffffff, testing::plain_tile_colour(1) & 0x00ffffff);
  // Light ink of the prompt in its row and of the caption in the middle,
  // where the level's tiles are all dark.
  const auto light = [](std::uint32_t c) {
    return ((c >> 16) & 0xff) > 0xa0 && ((c >> 8) & 0xff) > 0xa0 && (c & 0xff) > 0xa0;
  };
  bool prompt_ink = false, caption_ink = false;
  for (int x = 200; x < 440; ++x) {
    for (int y = 456; y < 472; ++y) prompt_ink |= light(frame.pixel(x, y));
    for (int y = 220; y < 260; ++y) caption_ink |= light(frame.pixel(x, y));
  }
  EXPECT_TRUE(prompt_ink);
  EXPECT_TRUE(caption_ink);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace corvane::vantrel
