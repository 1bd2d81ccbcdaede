/*
 * Builds tiny one-room levels from map rows and area text, enters them or touches single cells,
 * and compares what that leaves behind. The fixture's level() stores map and area, finds the level
 * and makes it current; the tests then call activate, apply_map_code or on_step themselves.
 * Results are read from shared records: the actors double for side-view spawns, a hook for
 * overland placements, game variables for scripts, and the log for errors. These records grow from
 * call to call, so a test that enters twice either clears them or expects the sum.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "game/ui/settings.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/game_state.hpp"
#include "level_fixture.hpp"
#include "recording_actors.hpp"
#include "support/memory_bound.hpp"
#include "support/vector_range_error.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

class Activation : public testing::LevelTest {
 protected:
  void SetUp() override {
    testing::LevelTest::SetUp();
    // The double outlives a single test, so calls recorded by an earlier one must go first.
    testing::actors_double().calls.clear();
    game::seams::overland_placement_hook = [this](int x, int y, int d, int flag) {
      placements.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(d) + " " +
                           std::to_string(flag));
    };
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to be gone before the fixture is destroyed; a
    // later placement would otherwise write into a dead object.
    game::seams::overland_placement_hook = nullptr;
    game::current().last_overlay_text.clear();
    testing::LevelTest::TearDown();
  }

  // Area `area` with one room "r" on the map, the room's other statements
  // after its primary layer, and the map-code handlers before the room.
  boost::shared_ptr<Level> level(const std::string& area, std::vector<std::string> rows,
                                 const std::string& room_lines = "", const std::string& handlers = "",
                                 const std::map<char, int>& codes = {}) {
    // The extra texts are pasted in as they are, so each brings its own indentation and final
    // newline: handlers stand at column zero before the room, room lines are indented four spaces
    // to belong to it.
    put_map(area + "_map", std::move(rows), codes);
    content.put_area(area, "name \"" + area + " land\"\n" + handlers + "room r:\n    layer " + area +
                               "_map primary\n" + room_lines);
    const auto l = find_level(area + "/r");
    game::set_current_level(l);
    return l;
  }

  const strings& spawns() const { return testing::actors_double().calls; }

  // One "x y direction flag" string per overland placement, in call order.
  strings placements;
};

// The 'd' cell is column 3, row 1. With 32-pixel tiles its centre is 3 * 32 + 16 = 112 across and
// 1 * 32 + 16 = 48 down; facing left is direction 6.
TEST_F(Activation, TheHeroineSpawnsOnHerEntryCellFacingItsDirection) {
  const auto l = level("act_side", {"......", "...d..", "......"}, "    entry 3 left\n");
  // Emptied so that the check below can only pass if activate itself sets the map.
  game::current().level_map = nullptr;
  l->activate(3);
  EXPECT_EQ(spawns(), (strings{"player 112 48 6", "shadow"}));
  EXPECT_EQ(game::level_map(), l->map);  // the probe map
  EXPECT_EQ(game::current().last_overlay_text, "act_side land");
  EXPECT_EQ(errors(), strings{});
}

TEST_F(Activation, MissingAndRepeatedSpawnsAreLoggedOnly) {
  // '$' is code 0x24: a monster's cell, never the spawn of entry 20.
  const auto l = level("act_spawns", {"a..a", "..$."}, "", "", {{'$', 0x24}});
  // Both cells of entry 0 get a heroine and a shadow; the second is reported but not held back.
  l->activate(0);
  EXPECT_EQ(spawns(), (strings{"player 16 16 2", "shadow", "player 112 16 2", "shadow"}));
  EXPECT_EQ(errors(), strings{"During level activation: multiple player spawns"});
  for (const int entry : {5, 20, -1}) {
    testing::actors_double().calls.clear();
    logs.clear();
    l->activate(entry);
    EXPECT_EQ(spawns(), strings{}) << entry;
    EXPECT_EQ(errors(), strings{"Level activation error: no player spawn"}) << entry;
  }
}

// Cell (5, 7) has its centre at 5 * 32 + 16 = 176 and 7 * 32 + 16 = 240. Entry 1 lands on cell (4,
// 7), hence 144, and direction 2 turned round is 6. The map is only four cells by one, so the
// variables' position is used without needing a cell there.
TEST_F(Activation, OverlandEntriesZeroAndOneComeFromTheVariables) {
  const auto l = level("act_over", {"...."}, "    overland\n");
  game::game_variable("overland_player_x") = 5;
  game::game_variable("overland_player_y") = 7;
  game::game_variable("overland_player_dir") = 2;
  l->activate(0);
  l->activate(1);  // one cell on, turned round: left of (5, 7)
  EXPECT_EQ(placements, (strings{"176 240 2 0", "144 240 6 0"}));
  EXPECT_EQ(spawns(), strings{});
  EXPECT_EQ(errors(), strings{});
}

TEST_F(Activation, OverlandSpawnCellsMatchTheEntrysLowByte) {
  const auto l = level("act_over_cells", {"....", ".A..", "...."}, "    overland\n", "", {{'A', 0x41}});
  // Code 0x41, moved one cell in direction (entry >> 7) & 6 = 2, flag bit 11.
  const int entry = 0x41 | 0x100 | 0x400 | 0x800;
  // The entry is 0xd41: shifted right by 7 it is 26, and 26 & 6 gives 2. The cell (1, 1) has its
  // centre at 48, 48, and one step in direction 2 makes x 80.
  l->activate(entry);
  l->activate(0x41 | 0x200);  // not moved; direction 4, flag 0
  // The low byte matches no cell, so this call adds the one error and no placement.
  l->activate(0x42);
  EXPECT_EQ(placements, (strings{"80 48 2 1", "48 48 4 0"}));
  EXPECT_EQ(errors(), strings{"Level activation error: no player spawn"});
}

TEST_F(Activation, TheEntryScriptRunsWithTheEntryAndRaisesTheChapterReached) {
  testing::world_config config;
  settings::section& general = settings::get_section("general");
  const auto l = level("act_script", {"a"}, "    on entry:\n        $got = arg + 100\n        $chapter = 2\n");
  struct chapter_case {
    std::string before, after;
  };
  // The script's chapter 2 stores 3, one more, but only where the old value is lower: 5 stays. An
  // empty or non-numeric setting counts as lower and is replaced.
  for (const chapter_case& c : std::vector<chapter_case>{{"1", "3"}, {"5", "5"}, {"3", "3"}, {"", "3"}, {"x", "3"}}) {
    settings::set(general, "max_chapter", c.before);
    l->activate(0);
    EXPECT_EQ(settings::get(general, "max_chapter"), c.after) << c.before;
  }
  EXPECT_EQ(game::game_variable("got"), 100);
  EXPECT_NE(config.folder.on_disk("config").find("max_chapter=3"), std::string::npos);
  // Without an entry script the setting is left alone.
  const auto quiet = level("act_no_script", {"a"});
  // Put below the 3 stored above, so an unwanted raise would show.
  settings::set(general, "max_chapter", "1");
  quiet->activate(0);
  EXPECT_EQ(settings::get(general, "max_chapter"), "1");
}

// The statement before the fault takes effect, while the failed assignment and the one after it do
// not, so "got" keeps its 0. The missing argument reads like the bad index: position 1 in a list
// of one.
TEST_F(Activation, AFailingLevelScriptEndsItselfAndTheLevelIsEntered) {
  const struct {
    const char* label;
    const char* statement;
    std::string error;
  } rows[] = {
      {"index", "$got = [1][5]", corvane::testing::vector_range_error(5, 1)},
      {"missing argument", "$got = div_round(1)", corvane::testing::vector_range_error(1, 1)},
      {"operator", "$got = \"a\" + 1", "Addition between string and other not defined"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    testing::actors_double().calls.clear();
    game::game_variable("got") = 0;
    // The area name takes the label's first letter, so labels need different initials for each row
    // to get an area of its own.
    const auto l = level(std::string("act_fails_") + row.label[0], {"a"},
                         std::string("    on entry:\n        $before = 1\n        ") + row.statement +
                             "\n        $got = 2\n");
    logs.clear();
    l->activate(0);
    EXPECT_EQ(game::game_variable("before"), 1);
    EXPECT_EQ(game::game_variable("got"), 0);
    EXPECT_EQ(errors(), strings{"Exception in level script: " + row.error});
    // The rest of the activation ran: the heroine was placed.
    EXPECT_FALSE(spawns().empty());
  }
}

// A map that claims a size and has no cells: refused as it loads, so that
// building and entering the level walk no rows. Each runs in a child whose
// memory and CPU time are bounded, since the old walk took 2^31 rows.
class CellLessMaps : public Activation {
 protected:
  // Stays a void function because the ASSERT macros return from it without a value.
  void build_and_enter_each() {
    struct map_case {
      const char* area;
      std::int32_t width, height;
      const char* room_lines;
    };
    // Either dimension alone may be zero, and the overland row sends the same empty map through
    // the other kind of entry.
    for (const map_case& c : std::vector<map_case>{
             {"flat_side", 0, 2147483647, ""},
             {"flat_wide", 2147483647, 0, ""},
             {"flat_overland", 0, 2147483647, "    overland\n"},
         }) {
      logs.clear();
      const std::string map_name = std::string(c.area) + "_map";
      content.put_map(map_name, testing::cell_less_map("level_tiles", c.width, c.height));
      content.put_area(c.area, std::string("name \"flat\"\nroom r:\n    layer ") + map_name + " primary\n" + c.room_lines);
      const auto l = find_level(std::string(c.area) + "/r");
      // A refused map still yields a level, whose map reads 0 x 0 and not the size it claimed.
      ASSERT_TRUE(l) << c.area;
      game::set_current_level(l);
      l->activate(3);
      EXPECT_EQ(l->map->width(), 0) << c.area;
      EXPECT_EQ(l->map->height(), 0) << c.area;
      const strings logged = errors();
      ASSERT_FALSE(logged.empty()) << c.area;
      // Only the first line is compared; whatever entering the empty level logs comes after it.
      EXPECT_EQ(logged[0], "Map file 'maps/" + map_name + ".vantrel_map' has no cells (" + std::to_string(c.width) +
                               " x " + std::to_string(c.height) + ").");
    }
  }
};

TEST_F(CellLessMaps, AreRefusedAndTheLevelIsBuiltAndEnteredAtOnce) {
  CORVANE_EXPECT_WITHIN_MEMORY(256, build_and_enter_each());
}

class MapCodes : public Activation {};

// Cell (2, 1) gives the centre 80, 48 and the flag id (2 + 4096) * 8 = 32784. The handler does not
// set that flag; the test does, and the second call then leaves "runs" at 1.
TEST_F(MapCodes, HandlersGetTheCellCentreAndItsFlagIdOnce) {
  const auto l = level("mc_args", {"....", "..X."}, "", "on map_code 40:\n    $hx = x\n    $hy = y\n    $hid = flag_id\n    $runs = $runs + 1\n", {{'X', 40}});
  l->apply_map_code(2, 1);
  EXPECT_EQ(game::game_variable("hx"), 80);
  EXPECT_EQ(game::game_variable("hy"), 48);
  EXPECT_EQ(game::game_variable("hid"), (2 + 1 * 4096) * 8);
  // The flag set says the cell is used up.
  game::set_level_flag((2 + 4096) * 8, true);
  l->apply_map_code(2, 1);
  EXPECT_EQ(game::game_variable("runs"), 1);
}

// In a side level 0xd0 does nothing at difficulty 1 and runs the handler of 0x90, which is 0x40
// lower, at difficulty 2. Overland it is a code of its own and runs its own handler at both.
TEST_F(MapCodes, HardOnlyVariantsDependOnDifficultyOutsideOverland) {
  const std::string handlers = "on map_code 0x90:\n    $ran = 0x90\non map_code 0xd0:\n    $ran = 0xd0\n";
  const auto side = level("mc_side", {"H"}, "", handlers, {{'H', 0xd0}});
  const auto over = level("mc_over", {"H"}, "    overland\n", handlers, {{'H', 0xd0}});
  struct difficulty_case {
    boost::shared_ptr<Level> level;
    int difficulty;
    int ran;
  };
  for (const difficulty_case& c :
       std::vector<difficulty_case>{{side, 1, 0}, {side, 2, 0x90}, {over, 1, 0xd0}, {over, 2, 0xd0}}) {
    // Cleared for each case, since a value left by the one before could hide a handler that did
    // not run.
    game::game_variable("ran") = 0;
    game::game_variable("difficulty") = c.difficulty;
    c.level->apply_map_code(0, 0);
    EXPECT_EQ(game::game_variable("ran"), c.ran) << c.difficulty;
  }
  EXPECT_EQ(errors(), strings{});
}

// Only 0x25 is reported. 0x15 is 21 and so below 32, the third cell is plain, and (9, 9) lies
// outside the map; these three pass silently.
TEST_F(MapCodes, CodesWithoutAHandlerFrom32AreLogged) {
  const auto l = level("mc_missing", {"PQ."}, "", "", {{'P', 0x25}, {'Q', 0x15}});
  l->apply_map_code(0, 0);
  l->apply_map_code(1, 0);
  l->apply_map_code(2, 0);
  l->apply_map_code(9, 9);
  EXPECT_EQ(errors(), strings{"Unsupported map code: 0x25"});
}

TEST_F(MapCodes, TheStepScriptGetsTheCellCode) {
  const auto l = level("mc_step", {".X"}, "    on step:\n        $stepped = arg\n", "", {{'X', 0x33}});
  l->on_step(1, 0);
  EXPECT_EQ(game::game_variable("stepped"), 0x33);
  // Outside the map the script still runs, with code 0: the variable drops from 0x33 to 0.
  l->on_step(5, 5);
  EXPECT_EQ(game::game_variable("stepped"), 0);
}

}  // namespace
}  // namespace corvane::vantrel
