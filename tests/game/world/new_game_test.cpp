// Starting play: the first menu, the name window, the difficulty and
// chapter menus on the real loop answered by scripted keys, and the new
// game the game script sets up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>
#include <vector>

#include "game/script/deserializer.hpp"
#include "game/ui/settings.hpp"
#include "game/world/new_game.hpp"
#include "game/world/save_name_interaction.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/state_stream.hpp"
#include "support/menu_answers.hpp"
#include "support/world/text_box_answers.hpp"
#include "tick_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;
using answers = std::vector<std::vector<int>>;

// Every test of the process reads the one script: it asks for entry 2 of
// "ng_start/r" unless the chapter is the last.
constexpr char game_txt[] =
    "on new_game:\n"
    "    mhp = 12\n"
    "    $gold = 5\n"
    "    if $chapter < 6:\n"
    "        enter_level(\"ng_start/r\", 2)\n";

// When the name window takes text: the first menu's answer comes 60
// updates after it opens and the pulldown then slides out.
constexpr int typing_tick = 200;

class NewGame : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    content.put_text("game.txt", game_txt);
    use_level("ng_start", {"......", "..c...", "......"});
    game::set_current_level(nullptr);
    game::state& s = game::current();
    s.life = 3;
    s.mana = 0;
    s.max_mana = 7;
    s.frame_count = 99;
    s.level_flags["old/r"] = {1};
    s.game_variables = {{"old", 1}};
    s.minimap.set_room("old_map", 2);
    set_max_chapter("0");
  }
  void TearDown() override {
    game::current().save_name.clear();
    game::current().snapshot.clear();
    game::current().max_mana = game::current().mana = 0;
    GameTest::TearDown();
  }

  static void set_max_chapter(const std::string& value) {
    settings::set(settings::get_section("general"), "max_chapter", value);
  }
  // The name typed, then Return.
  void type_name(const std::string& name, int tick = typing_tick) {
    input.event(tick, testing::text_input(name));
    input.key(tick + 4, SDLK_RETURN);
  }
  // The save "Kept" written twice: the first save, holding gold 5, is the
  // backup it returns, the second holds gold 6. No game runs afterwards.
  std::string save_kept_with_a_backup() {
    game::current().save_name = "Kept";
    game::current().game_ended = false;
    game::current().auto_save_allowed = true;
    game::start_new_game(2, 0);
    game::game_variable("gold") = 6;
    game::auto_save();
    game::end_session();
    return screen.config.folder.on_disk("Kept.ilvars_doziz_savegame.bak");
  }
  bool save_on_disk(const std::string& file) const { return boost::filesystem::exists(screen.config.folder / file); }
  // Whether the old game's state is still there.
  static bool untouched() {
    const game::state& s = game::current();
    return s.game_variables.count("old") == 1 && s.frame_count == 99 && s.life == 3;
  }

  testing::world_screen screen;
  testing::scripted_input input;
  testing::menu_answers menus{input.events};
};

TEST_F(NewGame, NormalAndChapterTwoStartTheScriptsLevelWithASavedSnapshot) {
  set_max_chapter("3");
  menus.answers = {testing::choose_entry(0), testing::choose_entry(0), testing::choose_entry(1)};
  type_name("My Game");
  game::new_game_menu();
  ASSERT_EQ(menus.menus.size(), 3u);
  EXPECT_EQ(menus.menus[0].labels, strings{"New Game"});
  EXPECT_EQ(menus.menus[1].labels, (strings{"Easy", "Normal", "Hard"}));
  EXPECT_EQ(menus.menus[1].selected, 1);
  EXPECT_EQ(menus.menus[2].labels, game::chapter_labels);
  EXPECT_EQ(menus.menus[2].enabled, (std::vector<bool>{true, true, true, false, false, false, false}));

  const game::state& s = game::current();
  EXPECT_EQ(s.save_name, "My Game");
  EXPECT_EQ(s.game_variables, (std::map<std::string, int>{{"chapter", 1}, {"difficulty", 1}, {"gold", 5}}));
  EXPECT_TRUE(s.level_flags.count("old/r") == 0);
  EXPECT_EQ(s.frame_count, 0);
  EXPECT_EQ(s.minimap.visited.size(), 0u);
  EXPECT_EQ(s.max_life, 12);
  EXPECT_EQ(s.life, 12);
  EXPECT_EQ(s.mana, 7);
  EXPECT_EQ(s.level_name, "ng_start/r");
  EXPECT_EQ(game::current_level(), find_level("ng_start/r"));
  EXPECT_EQ(testing::actors_double().calls, (strings{"new inventory", "player 80 48 2", "shadow"}));
  EXPECT_TRUE(s.pending_level_name.empty());
  EXPECT_FALSE(s.snapshot.empty());
  EXPECT_FALSE(s.snapshot_requested);
  EXPECT_FALSE(s.game_ended);
  EXPECT_EQ(s.help_hint_timer, 128);
  EXPECT_TRUE(save_on_disk("My_Game.ilvars_doziz_savegame"));
}

TEST_F(NewGame, TheChapterMenuEnablesWhatTheStoryReached) {
  struct row {
    const char* max_chapter;
    std::vector<bool> enabled;
  };
  const std::vector<bool> only_first{true, false, false, false, false, false, false};
  for (const row& r : std::vector<row>{{"0", only_first}, {"1", only_first}, {"8", std::vector<bool>(7, true)}}) {
    SCOPED_TRACE(r.max_chapter);
    set_max_chapter(r.max_chapter);
    menus.menus.clear();
    menus.answers = {testing::choose_entry(0), testing::choose_entry(0), testing::cancel_menu()};
    type_name("Chapters", input.events.update_now() + typing_tick);
    game::new_game_menu();
    ASSERT_EQ(menus.menus.size(), 3u);
    EXPECT_EQ(menus.menus[2].enabled, r.enabled);
  }
}

TEST_F(NewGame, BackingOutOfAnyStepStartsNothing) {
  struct row {
    const char* name;
    answers menu_keys;
    enum { nothing, escape, typed } in_window;
  };
  const row table[] = {
      {"first menu", {testing::cancel_menu()}, row::nothing},
      {"name window", {testing::choose_entry(0)}, row::escape},
      {"difficulty", {testing::choose_entry(0), testing::cancel_menu()}, row::typed},
      {"chapter", {testing::choose_entry(0), testing::choose_entry(0), testing::cancel_menu()}, row::typed},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.name);
    menus.menus.clear();
    menus.answers = r.menu_keys;
    const int start = input.events.update_now();
    if (r.in_window == row::typed) type_name("Backed", start + typing_tick);
    if (r.in_window == row::escape) input.key(start + typing_tick, SDLK_ESCAPE);
    game::new_game_menu();
    EXPECT_EQ(menus.menus.size(), r.menu_keys.size());
    EXPECT_TRUE(untouched());
    EXPECT_EQ(game::current_level(), nullptr);
    EXPECT_TRUE(testing::actors_double().calls.empty());
    EXPECT_FALSE(save_on_disk("Backed.ilvars_doziz_savegame"));
  }
  // Only the name and the minimap were cleared on the way.
  EXPECT_TRUE(game::current().minimap.visited.empty());
}

TEST_F(NewGame, AnExistingNameAsksAndCancelKeepsTheTextForEditing) {
  screen.config.folder.put("Old.ilvars_doziz_savegame", "old save");
  // "New Game"; "Cancel" at the question; then "Older" goes on to the
  // difficulty, which is cancelled.
  menus.answers = {testing::choose_entry(0), testing::choose_entry(1), testing::cancel_menu()};
  type_name("Old");
  type_name("er", 2 * typing_tick);
  game::new_game_menu();
  ASSERT_EQ(menus.menus.size(), 3u);
  EXPECT_EQ(menus.menus[0].labels, (strings{"New Game", "Old"}));
  EXPECT_EQ(menus.menus[1].labels, (strings{"Replace old game", "Cancel"}));
  EXPECT_EQ(menus.menus[2].labels, (strings{"Easy", "Normal", "Hard"}));
  EXPECT_EQ(game::current().save_name, "Older");
  EXPECT_EQ(screen.config.folder.on_disk("Old.ilvars_doziz_savegame"), "old save");
}

TEST_F(NewGame, ReplacingAnExistingSaveOverwritesIt) {
  screen.config.folder.put("Old.ilvars_doziz_savegame", "old save");
  menus.answers = {testing::choose_entry(0), testing::choose_entry(0), testing::choose_entry(0),
                   testing::choose_entry(0)};
  type_name("Old");
  game::new_game_menu();
  ASSERT_EQ(menus.menus.size(), 4u);
  EXPECT_EQ(menus.menus[1].labels, (strings{"Replace old game", "Cancel"}));
  EXPECT_EQ(game::current().level_name, "ng_start/r");
  EXPECT_NE(screen.config.folder.on_disk("Old.ilvars_doziz_savegame"), "old save");
}

TEST_F(NewGame, ASavedGameChosenIsLoaded) {
  game::current().save_name = "Kept";
  game::current().game_ended = false;
  game::current().auto_save_allowed = true;
  game::start_new_game(2, 0);
  ASSERT_TRUE(save_on_disk("Kept.ilvars_doziz_savegame"));
  game::end_session();
  game::current().game_variables.clear();
  testing::actors_double().calls.clear();
  menus.answers = {testing::choose_entry(1)};
  game::new_game_menu();
  ASSERT_EQ(menus.menus.size(), 1u);
  EXPECT_EQ(menus.menus[0].labels, (strings{"New Game", "Kept"}));
  EXPECT_EQ(game::current().save_name, "Kept");
  EXPECT_EQ(game::game_variable("difficulty"), 2);
  EXPECT_EQ(game::game_variable("gold"), 5);
}

// A file named on the command line opens only as the file of its own save:
// "a b" decodes to the name whose file is "a_b", another game, which the
// quit save would then overwrite.
TEST_F(NewGame, ACommandLineFileOpensOnlyAsItsSavesOwnFile) {
  game::current().save_name = "a b";
  game::current().game_ended = false;
  game::current().auto_save_allowed = true;
  game::start_new_game(2, 0);
  ASSERT_TRUE(save_on_disk("a_b.ilvars_doziz_savegame"));
  game::end_session();
  screen.config.folder.put("a b.ilvars_doziz_savegame", "another file");
  {
    testing::text_box_answers boxes(input);
    game::load_save_file("a b.ilvars_doziz_savegame");
    EXPECT_EQ(boxes.shown, strings{"This saved game cannot be read. Illegal savegame file name"});
    EXPECT_FALSE(game::session_running());
  }
  game::load_save_file("a_b.ilvars_doziz_savegame");
  EXPECT_TRUE(game::session_running());
  EXPECT_EQ(game::current().save_name, "a b");
  game::end_session();
}

// A chosen save that cannot be read says why; its backup, when that reads,
// is offered, and taking it loads the backup with both files kept.
TEST_F(NewGame, AnUnreadableSaveSaysWhyAndOffersItsReadableBackup) {
  const std::string backup = save_kept_with_a_backup();
  screen.config.folder.put("Kept.ilvars_doziz_savegame", std::string("\x40\0\0\0abc", 7));
  const std::string broken = screen.config.folder.on_disk("Kept.ilvars_doziz_savegame");
  const std::string text = "This saved game cannot be read. Error reading savegame file";
  struct row {
    std::vector<int> answer;
    bool loaded;
  };
  for (const row& r : std::vector<row>{{{SDLK_DOWN, SDLK_RETURN}, false}, {{SDLK_RETURN}, true}}) {
    SCOPED_TRACE(r.loaded);
    testing::text_box_answers boxes(input);
    boxes.answers = {r.answer};
    menus.answers = {testing::choose_entry(1)};
    game::current().game_variables.clear();
    game::new_game_menu();
    EXPECT_EQ(boxes.shown, strings{text + " | Load the previous save Cancel"});
    EXPECT_EQ(game::session_running(), r.loaded);
    if (r.loaded) {
      EXPECT_EQ(game::game_variable("gold"), 5);
    }
    EXPECT_EQ(screen.config.folder.on_disk("Kept.ilvars_doziz_savegame"), broken);
    EXPECT_EQ(screen.config.folder.on_disk("Kept.ilvars_doziz_savegame.bak"), backup);
    game::end_session();
  }
  // Without a readable backup the window only tells.
  screen.config.folder.put("Kept.ilvars_doziz_savegame.bak", "broken too");
  testing::text_box_answers boxes(input);
  menus.answers = {testing::choose_entry(1)};
  game::new_game_menu();
  EXPECT_EQ(boxes.shown, strings{text});
  EXPECT_FALSE(game::session_running());
}

// The game recovered from the backup saves over the damaged file and keeps
// the backup; once its own save is whole, that becomes the backup.
TEST_F(NewGame, AGameRecoveredFromItsBackupKeepsItThroughTheNextSave) {
  const std::string backup = save_kept_with_a_backup();
  screen.config.folder.put("Kept.ilvars_doziz_savegame", std::string("\x40\0\0\0abc", 7));
  testing::text_box_answers boxes(input);
  boxes.answers = {{SDLK_RETURN}};
  menus.answers = {testing::choose_entry(1)};
  game::new_game_menu();
  ASSERT_TRUE(game::session_running());
  game::auto_save();
  EXPECT_EQ(screen.config.folder.on_disk("Kept.ilvars_doziz_savegame.bak"), backup);
  const std::string recovered = screen.config.folder.on_disk("Kept.ilvars_doziz_savegame");
  game::auto_save();
  EXPECT_EQ(screen.config.folder.on_disk("Kept.ilvars_doziz_savegame.bak"), recovered);
}

// A save whose state is damaged inside is refused by the menu with the
// reader's reason.
TEST_F(NewGame, ADamagedStateIsRefusedWithItsReason) {
  save_kept_with_a_backup();
  boost::filesystem::remove(screen.config.folder / "Kept.ilvars_doziz_savegame.bak");
  std::string cut = screen.config.folder.on_disk("Kept.ilvars_doziz_savegame");
  cut.resize(cut.size() - 3);
  cut[0] = static_cast<char>(cut[0] - 3);  // the blob's length still matches
  screen.config.folder.put("Kept.ilvars_doziz_savegame", cut);
  testing::text_box_answers boxes(input);
  menus.answers = {testing::choose_entry(1)};
  game::new_game_menu();
  EXPECT_EQ(boxes.shown, strings{std::string("This saved game cannot be read. ") + deserializer::past_end});
  EXPECT_FALSE(game::session_running());
}

TEST_F(NewGame, AScriptThatNamesNoLevelEndsTheGame) {
  game::current().auto_save_allowed = true;
  game::current().save_name = "None";
  game::start_new_game(0, 6);
  const game::state& s = game::current();
  EXPECT_TRUE(s.game_ended);
  EXPECT_EQ(game::current_level(), nullptr);
  EXPECT_EQ(s.life, 12);  // the vitals are filled all the same
  EXPECT_EQ(s.help_hint_timer, 0);
  EXPECT_TRUE(s.snapshot.empty());
  EXPECT_FALSE(save_on_disk("None.ilvars_doziz_savegame"));
}

TEST_F(NewGame, TheNameWindowTakesAtMostThirtyTwoSaveNameCharacters) {
  std::string target = "start";
  GetSaveNameInteraction window(target);
  EXPECT_EQ(window.field.text, "start");
  for (char c : std::string("_9!/") + std::string(40, 'x')) window.key_event(c, 0);
  EXPECT_EQ(window.field.text, "start" + std::string(27, 'x'));
  EXPECT_EQ(window.step(), 0);
  EXPECT_EQ(target, window.field.text);  // the target follows every step
  window.field.text = " bad";
  window.key_event(0, SDLK_RETURN);
  EXPECT_EQ(window.step(), 0);  // not a valid name
  window.key_event(0, SDLK_ESCAPE);
  EXPECT_EQ(window.step(), -1);
  window.key_event(0, SDLK_RETURN);
  EXPECT_EQ(window.result, -1);  // finished: keys no longer count
}

TEST_F(NewGame, ScreenshotsOfTheNameWindowAndTheDifficultyMenu) {
  // The difficulty menu is shot before its answer, 60 updates after it
  // opened, cancels it.
  menus.answers = {testing::choose_entry(0), testing::cancel_menu()};
  input.event(typing_tick, testing::text_input("Ilvar's trip"));
  input.key(typing_tick + 40, SDLK_RETURN);
  int difficulty_opened = -1;
  std::vector<std::string> shots;
  input.clock.on_frame = [&] {
    const int now = input.events.update_now();
    if (input.clock.captured) {
      shots.push_back(shots.empty() ? "new_game_name_window.png" : "new_game_difficulty.png");
      testing::write_frame_png(*input.clock.captured, shots.back());
      input.clock.captured.reset();
    }
    if (menus.menus.size() == 2 && difficulty_opened < 0) difficulty_opened = now;
    if (shots.empty() && now == typing_tick + 20) input.clock.capture_next = true;
    if (shots.size() == 1 && difficulty_opened >= 0 && now == difficulty_opened + 50) input.clock.capture_next = true;
  };
  game::new_game_menu();
  input.clock.on_frame = nullptr;
  EXPECT_EQ(shots.size(), 2u);
  EXPECT_EQ(menus.menus.size(), 2u);
  EXPECT_EQ(game::current().save_name, "Ilvar's trip");
}

}  // namespace
}  // namespace corvane::vantrel
