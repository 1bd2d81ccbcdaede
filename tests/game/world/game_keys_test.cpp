// The end of the tick: the keys bound to no action, the inventory and
// pause menus and the question after death. The actions and key events of
// one tick are set directly; the menus run on the real loop, answered by
// scripted keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/ui/run_loop.hpp"
#include "game/world/help_screen.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/state_stream.hpp"
#include "support/menu_answers.hpp"
#include "support/world/text_box_answers.hpp"
#include "util/durable_file.hpp"
#include "help_pictures.hpp"
#include "tick_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

class GameKeys : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    testing::actors_double().items = {{"HEALING_POTION", 0}, {"ICE_MAGIC", 2}, {"MANA_POTION", 1}};
    testing::actors_double().counts.clear();
    testing::actors_double().used.clear();
    // A level of each test's own: a cached one may point at maps that
    // ended with an earlier test's SDL guard.
    static int tests_so_far = 0;
    use_level("keys" + std::to_string(++tests_so_far), {"...."});
    add_player(100, 100);
  }
  void TearDown() override {
    testing::actors_double().items = {{"HEALING_POTION", 0}, {"MANA_POTION", 1}};
    testing::actors_double().counts.clear();
    testing::actors_double().used.clear();
    Input::reset();
    GameTest::TearDown();
  }

  // One tick's end with these keys queued, these actions pressed and those
  // held. A pressed action is not also held: no key stands behind it whose
  // release could clear the flag, and while it stayed held the menus
  // opened here would never see that action pressed again.
  static void tick_end(std::initializer_list<int> keys, std::initializer_list<int> pressed = {},
                       std::initializer_list<int> held = {}) {
    Input::reset();
    for (int k : keys) Input::key_events.push_back(k);
    for (int a : pressed) Input::player_state.pressed[a] = true;
    for (int a : held) Input::player_state.held[a] = true;
    game::handle_menus_and_keys();
  }

  static void open_bubble() {
    game::current().speech_bubbles.push_back(
        boost::make_shared<speech_bubble>(entity_ptr(), 0, 0, "Hello", 0xffffff, false, entity_ptr(), 7,
                                          std::vector<std::string>{}));
  }

  const strings& calls() const { return testing::actors_double().calls; }
  const std::vector<int>& used() const { return testing::actors_double().used; }
};

TEST_F(GameKeys, EveryOtherKeyShowsTheHelpHint) {
  for (int key : std::vector<int>{'7', '5', '8', '/', 'a', SDLK_F2}) {
    game::current().help_hint_timer = 0;
    tick_end({key});
    EXPECT_EQ(game::current().help_hint_timer, 128) << key;
  }
  game::current().help_hint_timer = 0;
  tick_end({'0', '9', SDLK_F11, SDLK_F12});  // hotkeys and the testing menus do not
  EXPECT_EQ(game::current().help_hint_timer, 0);
  EXPECT_EQ(calls(), strings{});
}

TEST_F(GameKeys, HotkeysUseOwnedItemsWhileThePlayerLives) {
  tick_end({'0'});
  EXPECT_EQ(used(), std::vector<int>{});  // no healing potion
  testing::actors_double().counts = {{0, 1}, {2, 1}};
  tick_end({'0', '1', '2'});  // ELECTRICAL_MAGIC is not in this item table
  EXPECT_EQ(used(), (std::vector<int>{0, 2}));
  game::current().life = 0;
  tick_end({'1'});
  EXPECT_EQ(used(), (std::vector<int>{0, 2}));
}

TEST_F(GameKeys, TheTestingMenusNeedUpHeld) {
  tick_end({SDLK_F12});
  EXPECT_EQ(calls(), strings{});
  tick_end({SDLK_F12}, {}, {action_up});
  EXPECT_EQ(calls(), strings{"free item menu"});
}

TEST_F(GameKeys, TheInventoryOpensOnlyWhileThePlayerLivesAndNoBubbleIsOpen) {
  tick_end({}, {action_inventory});
  EXPECT_EQ(calls(), strings{"inventory menu"});
  game::current().life = 0;
  tick_end({}, {action_inventory});
  game::current().life = 10;
  open_bubble();
  tick_end({'7'}, {action_inventory});
  EXPECT_EQ(calls(), strings{"inventory menu"});
  EXPECT_EQ(game::current().help_hint_timer, 0);
  testing::actors_double().counts = {{0, 1}};
  tick_end({'0'});
  EXPECT_EQ(used(), std::vector<int>{});
}

TEST(PauseMenuTitle, ChapterNumeralAndDifficulty) {
  struct title_case {
    int chapter, difficulty;
    std::string title;
  };
  for (const title_case& c : std::vector<title_case>{{0, 0, "Chapter I - Easy"},
                                                     {2, 1, "Chapter III - Normal"},
                                                     {6, 2, "Chapter VII - Hard"},
                                                     {7, 3, "Chapter ? - ?"},
                                                     {-1, -1, "Chapter ? - ?"},
                                                     {3, 1000, "Chapter IV - ?"}}) {
    game::game_variable("chapter") = c.chapter;
    game::game_variable("difficulty") = c.difficulty;
    EXPECT_EQ(game::pause_menu_title(), c.title);
  }
  game::current().game_variables.clear();
}

class GameMenus : public GameKeys {
 protected:
  void TearDown() override {
    corvane::seams::replace_step_fails = nullptr;
    GameKeys::TearDown();
  }
  // A heroine the save can write.
  static void add_saved_player() {
    game::clear_objects();
    const object_ptr hero(new testing::test_player(100, 100));
    game::add_object(hero);
    game::set_player(hero);
  }

  testing::world_screen screen;
  testing::scripted_input input;
  testing::menu_answers menus{input.events};
};

TEST_F(GameMenus, ThePauseMenuSavesFirstAndSaveAndQuitEndsTheGame) {
  game::game_variable("chapter") = 2;
  game::game_variable("difficulty") = 1;
  menus.answers = {testing::choose_entry(0)};
  tick_end({}, {action_menu});
  ASSERT_EQ(menus.menus.size(), 1u);
  EXPECT_EQ(menus.menus[0].title, "Chapter III - Normal");
  EXPECT_EQ(menus.menus[0].labels, (strings{"Save and quit", "Settings", "Instructions"}));
  EXPECT_EQ(errors(), strings{"Attempt to auto-save game in illegal game state"});
  EXPECT_FALSE(game::session_running());
}

// A save that cannot be written: the menu's opening save fails with the
// notice; "Save and quit" says why in a window and the menu comes back,
// until a save is written.
TEST_F(GameMenus, SaveAndQuitThatCannotSaveSaysWhyAndStaysInTheGame) {
  add_saved_player();
  game::current().auto_save_allowed = true;
  game::current().save_name = "Keys";
  bool failing = true;
  corvane::seams::replace_step_fails = [&](const char* step) { return failing && std::string(step) == "open"; };
  testing::text_box_answers boxes(input);
  // The folder can be written again once the player has read why.
  boxes.on_box = [&] {
    EXPECT_EQ(menus.menus.size(), 1u);
    failing = false;
  };
  menus.answers = {testing::choose_entry(0), testing::choose_entry(0)};
  tick_end({}, {action_menu});
  corvane::seams::replace_step_fails = nullptr;
  EXPECT_EQ(game::current().overlay_text, "The game could not be saved.");
  EXPECT_EQ(boxes.shown, strings{"The game could not be saved. Unable to open savegame file for writing: "
                                 "Input/output error"});
  EXPECT_EQ(menus.menus.size(), 2u);
  EXPECT_FALSE(game::session_running());
  EXPECT_TRUE(boost::filesystem::exists(screen.config.folder / "Keys.ilvars_doziz_savegame"));
  game::current().save_name.clear();
}

TEST_F(GameMenus, SettingsOpensTheOptionsAndInstructionsTheFirstHelpPage) {
  menus.answers = {testing::choose_entry(1), testing::cancel_menu()};
  tick_end({}, {action_menu});
  ASSERT_EQ(menus.menus.size(), 2u);
  EXPECT_EQ(menus.menus[1].title, "");  // a pulldown
  EXPECT_EQ(menus.menus[1].labels, (strings{"Input", "Display", "Sound"}));
  EXPECT_TRUE(game::session_running());

  // The help screen is no menu: it is seen on the stack and left with the
  // menu key.
  testing::tile_content pictures;
  testing::put_help_pictures(pictures);
  std::vector<int> help_pages;
  input.clock.on_frame = [&] {
    const auto* help = dynamic_cast<const HelpInteraction*>(interaction_stack.back());
    if (!help) return;
    if (help_pages.empty()) {
      input.key(input.events.update_now() + 2, SDLK_ESCAPE);
    }
    help_pages.push_back(help->page());
  };
  menus.answers = {testing::choose_entry(2)};
  tick_end({}, {action_menu});
  EXPECT_EQ(menus.menus.size(), 3u);
  ASSERT_FALSE(help_pages.empty());
  EXPECT_EQ(help_pages.front(), 0);
  EXPECT_TRUE(game::session_running());
}

// The inventory's loop ends on the Escape press; the game's tick, which
// resumes after it, must not take that press for its own.
TEST_F(GameMenus, EscapeThatClosesTheInventoryDoesNotOpenThePauseMenu) {
  // A centred window, as the inventory is: it closes on the tick of the
  // press, where a pulldown would slide out for ticks more.
  testing::actors_double().inventory_window = [] { run_menu("Inventory", menu_list({"Potion"}, 0)); };
  menus.answers = {testing::cancel_menu(), testing::choose_entry(0)};
  tick_end({}, {action_inventory});
  testing::actors_double().inventory_window = nullptr;
  EXPECT_EQ(calls(), strings{"inventory menu"});
  ASSERT_EQ(menus.menus.size(), 1u);
  EXPECT_EQ(menus.menus[0].labels, strings{"Potion"});
  EXPECT_EQ(errors(), strings{});
  EXPECT_TRUE(game::session_running());
}

TEST_F(GameMenus, TheVariableMenuListsEveryVariableByName) {
  game::current().game_variables = {{"pear", -1}, {"apple", 3}};
  menus.answers = {testing::cancel_menu()};
  tick_end({SDLK_F11});
  EXPECT_TRUE(menus.menus.empty());
  tick_end({SDLK_F11}, {}, {action_up});
  ASSERT_EQ(menus.menus.size(), 1u);
  EXPECT_EQ(menus.menus[0].labels, (strings{"apple = 3", "pear = -1"}));
}

TEST_F(GameMenus, AfterDeathTryAgainRestoresTheSnapshotAndQuitSavesAndEnds) {
  game::clear_objects();
  const object_ptr hero(new testing::test_player(100, 100));
  game::add_object(hero);
  game::set_player(hero);
  game::current().life = 7;
  game::take_snapshot();
  game::current().life = 0;
  tick_end({});  // without a press nothing asks
  EXPECT_TRUE(menus.menus.empty());
  menus.answers = {testing::choose_entry(0)};
  tick_end({}, {action_fire, action_any});
  ASSERT_EQ(menus.menus.size(), 1u);
  EXPECT_EQ(menus.menus[0].labels, (strings{"Try again", "Quit"}));
  EXPECT_EQ(game::current().life, 7);
  EXPECT_TRUE(game::session_running());
  menus.answers = {testing::choose_entry(1)};
  game::current().life = 0;
  logs.clear();
  tick_end({}, {action_fire, action_any});
  EXPECT_FALSE(game::session_running());
  EXPECT_EQ(errors(), strings{"Attempt to auto-save game in illegal game state"});
  // "Quit" that cannot save says why and stays in the game.
  game::set_player(hero);
  game::add_object(hero);
  game::current().game_ended = false;
  game::current().life = 7;
  game::take_snapshot();  // the first Quit's end emptied it
  game::current().auto_save_allowed = true;
  game::current().save_name = "Keys";
  game::current().life = 0;
  corvane::seams::replace_step_fails = [](const char* step) { return std::string(step) == "write"; };
  {
    testing::text_box_answers boxes(input);
    menus.answers = {testing::choose_entry(1)};
    tick_end({}, {action_fire, action_any});
    EXPECT_EQ(boxes.shown, strings{"The game could not be saved. Error writing savegame file: Input/output error"});
  }
  corvane::seams::replace_step_fails = nullptr;
  EXPECT_TRUE(game::session_running());
  game::current().auto_save_allowed = false;
  game::current().save_name.clear();
  game::current().life = 0;
  // Cancelling is as Quit.
  game::set_player(hero);
  game::add_object(hero);
  game::current().game_ended = false;
  menus.answers = {testing::cancel_menu()};
  tick_end({}, {action_fire, action_any});
  EXPECT_FALSE(game::session_running());
}

}  // namespace
}  // namespace corvane::vantrel
