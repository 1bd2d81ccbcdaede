// The built-ins that open screens or end the game, through the real run
// loop with scripted input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_script_fixture.hpp"
#include "support/ui_fixtures.hpp"
#include "support/world/world_harness.hpp"
#include "util/exception.hpp"
#include "util/fs/cache.hpp"

namespace corvane::vantrel {
namespace {

using testing::evaluate;
using testing::run_game_script;

// Every test builds its own screen, scripted input and draw record, and the game's run loop runs
// inside the script call. Keys must therefore be queued before the script starts, and results are
// read once the call has returned.
class ScreenBuiltins : public testing::GameScriptTest {
 protected:
  void SetUp() override {
    GameScriptTest::SetUp();
    testing::mount_ui_fixtures();
  }
  // A key every ten input updates from `first`, enough to end any box.
  void keep_pressing(int sym, int first = 10) {
    // The bound is exclusive, so the last press falls on update 990; with `first` at 50 the
    // presses are 50, 60 and so on up to 990.
    for (int tick = first; tick < 1000; tick += 10) input.key(tick, sym);
  }
  bool drew_a_sixteen_pixel_square() const {
    return std::any_of(draws.lines.begin(), draws.lines.end(),
                       [](const std::string& line) { return line.find("size 16x16") != std::string::npos; });
  }

  testing::world_screen screen;
  testing::scripted_input input;
  testing::draw_recorder draws;
};

TEST_F(ScreenBuiltins, AStoryBoxWaitsForTheReaderAndShowsAPictureOnlyWithBothArguments) {
  keep_pressing(SDLK_RETURN);
  EXPECT_EQ(evaluate("story_box(0xff8000, \"The ferry waits.\")").to_int(), 0);
  EXPECT_FALSE(drew_a_sixteen_pixel_square());
  // The recorder keeps the first box's lines, so they are dropped to let the next check see only
  // what the second box drew.
  draws.lines.clear();
  EXPECT_EQ(evaluate("story_box(0xff8000, \"The ferry waits.\", \"misc16x16\", 1)").to_int(), 0);
  EXPECT_TRUE(drew_a_sixteen_pixel_square());
}

TEST_F(ScreenBuiltins, AStoryBoxWithoutAutomaticAdvanceStaysOpen) {
  // Far beyond where a closing box would have closed by itself.
  input.key(900, SDLK_RETURN);
  input.key(910, SDLK_RETURN);
  // The counter runs on across boxes, so the difference counts this box's updates alone. The first
  // Return comes at 900, and a smaller difference would mean the box had closed unasked.
  const int start = seams::finished_input_updates;
  run_game_script("story_box(0xffffff, \"Hi\")\n");
  EXPECT_GE(seams::finished_input_updates - start, 900);
}

TEST_F(ScreenBuiltins, TheStoryBoxMenuGivesTheChosenLineFromOne) {
  input.key(40, SDLK_DOWN);
  keep_pressing(SDLK_RETURN, 50);
  EXPECT_EQ(evaluate("story_box_menu(0xffffff, \"Cross?\", \"Yes\", \"No\")").to_int(), 2);
}

TEST_F(ScreenBuiltins, TheStoryBoxMenuGivesMinusOneWhenSkipped) {
  keep_pressing(SDLK_ESCAPE);
  EXPECT_EQ(evaluate("story_box_menu(0xffffff, \"Cross?\", \"Yes\", \"No\")").to_int(), -1);
}

TEST_F(ScreenBuiltins, PlayCutsceneRunsTheNamedSceneToItsEnd) {
  testing::world_content content;
  content.put_text("cutscenes/builtin_empty_scene.txt", "");
  // With an object in the world beforehand, the empty list afterwards shows that the scene really
  // cleared it.
  const object_ptr before(testing::make_box(1, 1));
  game::add_object(before);
  run_game_script("play_cutscene(\"builtin_empty_scene\")\n");
  // The scene emptied the world, and it was no preview: auto-save is on.
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_TRUE(game::current().auto_save_allowed);
  // A missing scene leaves the script as file_not_found, not as a scripting error, and carries the
  // full path built from the bare name.
  try {
    run_game_script("play_cutscene(\"builtin_missing_scene\")\n");
    FAIL();
  } catch (const file_not_found& e) {
    const std::string* name = boost::get_error_info<file_name_info_tag>(e);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "cutscenes/builtin_missing_scene.txt");
  }
}

TEST_F(ScreenBuiltins, EndGameCopiesTheCompletionFileAndEndsTheSession) {
  testing::world_content content;
  content.put_text("completed.txt", "The end.\n");
  // Player, object list and snapshot are all filled first, so that finding them empty afterwards
  // proves end_game cleared them.
  game::set_player(object_ptr(testing::make_box(1, 1)));
  game::add_object(game::player());
  game::current().snapshot = "a snapshot";
  run_game_script("end_game()\n");
  fs::flush_all();  // the write is queued
  EXPECT_EQ(screen.config.folder.on_disk("completed.txt"), "The end.\n");
  EXPECT_TRUE(game::current().game_ended);
  EXPECT_FALSE(game::session_running());
  EXPECT_TRUE(game::object_list().empty());
  EXPECT_TRUE(game::current().snapshot.empty());
}

}  // namespace
}  // namespace corvane::vantrel
