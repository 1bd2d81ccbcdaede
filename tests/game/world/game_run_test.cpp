// The running game on the real loop: how it ends, and what closing the
// window saves.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/quit_exception.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/new_game.hpp"
#include "game/world/state_stream.hpp"
#include "status_bar_tiles.hpp"
#include "support/world/text_box_answers.hpp"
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

// Where the save cannot be written (a folder holds the name of its new
// file), closing the window says so and the game goes on, as "Save and
// quit" does; a SIGTERM, which nobody can answer, ends the run with the
// reason.
TEST_F(GameRun, AQuitThatCannotSaveSaysSo) {
  game::current().auto_save_allowed = true;
  boost::filesystem::create_directories(screen.config.folder / "Running.ilvars_doziz_savegame.new");
  const std::string reason = "Unable to open savegame file for writing: Is a directory";
  {
    testing::text_box_answers boxes(input);
    boxes.on_box = [] { game::current().game_ended = true; };
    input.quit(input.events.update_now() + 5);
    game::run();  // no quit request passes
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"The game could not be saved. " + reason});
  }
  // The SIGTERM reaches a handler of the test's, standing for SDL's, which
  // makes the quit request.
  game::current().game_ended = false;
  struct sigaction passing {}, before {};
  passing.sa_handler = [](int) {};
  sigaction(SIGTERM, &passing, &before);
  int frames = 0;
  input.clock.on_frame = [&] {
    if (++frames != 2) return;
    std::raise(SIGTERM);
    input.quit(input.events.update_now() + 1);
  };
  try {
    game::run();
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "The game could not be saved. " + reason);
  }
  input.clock.on_frame = nullptr;
  sigaction(SIGTERM, &before, nullptr);
  EXPECT_FALSE(saved());
  game::current().auto_save_allowed = false;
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

// A failure inside the game: logged with the steps it passed, told in a
// window, and the game left unsaved for the title to end.
TEST_F(GameRun, AFailingTickIsShownAndTheSaveKeptAsItWas) {
  struct failing_monster : testing::box_entity {
    using box_entity::box_entity;
    void update() override {
      if (++ticks == 3) throw std::runtime_error("the monster's update failed");
    }
    bool always_active() const override { return true; }
    int ticks = 0;
  };
  game::current().auto_save_allowed = true;
  game::auto_save();
  const std::string before = screen.config.folder.on_disk("Running.ilvars_doziz_savegame");
  game::add_object(object_ptr(new failing_monster(120, 100)));
  testing::text_box_answers boxes(input);
  game::run();
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Something went wrong; the game returns to the title."});
  EXPECT_EQ(screen.config.folder.on_disk("Running.ilvars_doziz_savegame"), before);
  EXPECT_EQ(current_music(), nullptr);
  const std::vector<std::string> logged = errors();
  ASSERT_GE(logged.size(), 3u);
  EXPECT_EQ(logged[logged.size() - 3], "Exception while updating entities...");
  EXPECT_EQ(logged[logged.size() - 2], "Exception in game::update...");
  EXPECT_EQ(logged.back(), "The game failed and returns to the title: the monster's update failed");
  game::current().auto_save_allowed = false;
}

}  // namespace
}  // namespace corvane::vantrel
