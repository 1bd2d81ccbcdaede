// The running game on the real loop: how it ends, and what closing the
// window saves.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>

#include "game/ui/quit_exception.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/new_game.hpp"
#include "status_bar_tiles.hpp"
#include "tick_fixture.hpp"

namespace corvane::vantrel {
namespace {

class GameRun : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    testing::mount_bar_tiles();  // the frame's HUD
    static int tests_so_far = 0;
    use_level("run" + std::to_string(++tests_so_far), std::vector<std::string>(20, std::string(30, '.')),
              "    music run_song\n");
    // A heroine the save can write.
    const object_ptr hero(new testing::test_player(100, 100));
    game::add_object(hero);
    game::set_player(hero);
    game::current().save_name = "Running";
    game::current().game_ended = false;
  }
  void TearDown() override {
    stop_music();
    game::current().save_name.clear();
    game::current().snapshot.clear();
    GameTest::TearDown();
  }
  bool saved() const { return boost::filesystem::exists(screen.config.folder / "Running.ilvars_doziz_savegame"); }

  testing::world_screen screen;
  testing::scripted_input input;
};

TEST_F(GameRun, ClosingTheWindowSavesUnlessAutoSavingIsOff) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    game::current().auto_save_allowed = allowed;  // off while a cutscene runs
    input.quit(input.events.update_now() + 5);
    EXPECT_THROW(game::run(), quit_exception);
    EXPECT_EQ(saved(), allowed);
  }
  EXPECT_EQ(current_music(), get_music("run_song"));  // a quit leaves the music to the caller
}

TEST_F(GameRun, TheGameRunsUntilItEndsAndThenTheMusicStops) {
  int frames = 0;
  input.clock.on_frame = [&] {
    if (++frames == 3) game::current().game_ended = true;
  };
  game::run();
  input.clock.on_frame = nullptr;
  EXPECT_GE(frames, 3);
  EXPECT_EQ(current_music(), nullptr);  // the tick had made the level's song current
  EXPECT_FALSE(saved());
}

}  // namespace
}  // namespace corvane::vantrel
