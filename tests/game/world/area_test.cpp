/*
 * Feeds area text and tile maps to the area loader and checks the areas and levels that come back,
 * along with the errors logged on the way. A test puts its content in place first, then calls
 * get_area, which parses an area, or find_level, which builds one room of it. The area parse keeps
 * a room's body as tokens, and its statements are carried out only when that room is requested, so
 * their errors appear at find_level. A repeated request returns the same object, so content has to
 * be in place before the first one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/sdl_guard.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/area.hpp"
#include "level_fixture.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

using Areas = testing::LevelTest;

// The later of two statements for one map code wins: the import replaces the first handler for 32,
// and the block after the import replaces the imported one for 33. A bad statement is logged and
// parsing goes on with the next.
TEST_F(Areas, StatementsActInFileOrderAndABadOneIsSkipped) {
  content.put_area("lib_a", "on map_code 32:\n    $v = 1\non map_code 33:\n    $v = 2\n");
  content.put_area("order_a",
                   "on map_code 32:\n    $v = 3\n"
                   "import lib_a\n"                    // replaces 32, adds 33
                   "on map_code 33:\n    $v = 4\n"     // replaces the import
                   "on map_code 300:\n    $v = 5\n"    // rejected with its block
                   "frobnicate 1\n"
                   "name \"Old Forest\"\n"
                   "room r:\n    layer r_map primary\n"
                   "room r:\n    layer r_map2 primary\n");
  const auto lib = get_area("lib_a");
  const auto area = get_area("order_a");
  // Code equal to the library's shows that 32 came from the import; the unequal code below shows
  // that 33 did not.
  EXPECT_EQ(area->handlers[32].code, lib->handlers[32].code);
  EXPECT_TRUE(area->handlers[33].code);
  EXPECT_NE(area->handlers[33].code, lib->handlers[33].code);
  // The block names no parameters, yet its handler is given three.
  EXPECT_EQ(area->handlers[33].parameter_count, 3);
  // No other slot may be filled by the rejected code 300. Cut to a byte it would be 44, which this
  // loop would catch.
  for (int i = 0; i < map_code_count; ++i) {
    if (i == 32 || i == 33) continue;
    EXPECT_FALSE(area->handlers[i].code) << i;
  }
  EXPECT_EQ(area->name, "Old Forest");
  EXPECT_EQ(area->file_name, "order_a");
  // Exactly two errors also shows that the body under code 300 was skipped with its header rather
  // than read as a statement of its own.
  EXPECT_EQ(errors(), (strings{"Illegal map code", "not an area command"}));
  ASSERT_EQ(area->rooms.count("r"), 1u);
  // The second room of the name is the one kept.
  EXPECT_EQ(area->rooms.at("r").position->text, "layer");
  // position leads to the first token of the room's body, so index 1 is the layer's map name,
  // which tells the two rooms apart.
  EXPECT_EQ(area->rooms.at("r").position[1].text, "r_map2");
  EXPECT_EQ(get_area("order_a"), area);  // parsed once
}

// cycle_a imports cycle_b, whose import of cycle_a is refused because that area is still being
// parsed. Both parses then carry on, so the handler after the first import is still set. The
// message names the area being entered again, not the one importing it.
TEST_F(Areas, AnImportCycleIsRejectedAtTheImport) {
  content.put_area("cycle_a", "import cycle_b\non map_code 40:\n    $v = 1\n");
  content.put_area("cycle_b", "import cycle_a\n");
  const auto a = get_area("cycle_a");
  EXPECT_TRUE(a->handlers[40].code);
  EXPECT_EQ(errors(), (strings{"Recursive area import: 'cycle_a'"}));
}

// Unlike a bad statement, a missing import is not skipped: the exception leaves get_area.
// find_level passes it on in the same way.
TEST_F(Areas, AMissingAreaOrImportRaisesFileNotFound) {
  EXPECT_THROW(get_area("no_such_area"), file_not_found);
  content.put_area("imports_missing", "import no_such_area_either\n");
  EXPECT_THROW(get_area("imports_missing"), file_not_found);
  EXPECT_THROW(find_level("no_such_area/room"), file_not_found);
}

// One room uses most of the statements. Layers listed before the primary one go to the background
// and those after it to the foreground. A destination without an area name is looked up in the
// room's own area, so "cave" becomes "forest/cave", while "town / gate" is joined into
// "town/gate".
TEST_F(Areas, RoomStatementsFillTheLevel) {
  put_map("rs_play", {"..........", "...d......", ".......d.."});
  put_map("rs_back1", {"."});
  put_map("rs_back2", {"."});
  put_map("rs_front", {"."});
  content.put_area("forest",
                   "name \"Forest\"\n"
                   "on map_code 50:\n    $v = 1\n"
                   "room glade:\n"
                   "    layer rs_back1 normal\n"
                   "    layer rs_back2 storm 3 -2\n"
                   "\n"
                   "    layer rs_play primary\n"
                   "    layer rs_front scroll 1 0\n"
                   "    exit left cave 3\n"
                   "    exit right town / gate 0\n"
                   "    door 1 cave 2 pic 3 no_open\n"
                   "    door 2 hall 5 key IRON_KEY entry left\n"
                   "    entry 4 left\n"
                   "    music forest_song\n"
                   "    overland\n"
                   "    wrap_v\n"
                   "    on entry:\n        $entered = arg\n"
                   "    on step: $stepped = arg\n");
  const auto level = find_level("forest/glade");
  ASSERT_TRUE(level);
  EXPECT_EQ(errors(), strings{});
  EXPECT_EQ(level->map, get_tilemap("rs_play").get());
  ASSERT_EQ(level->background.size(), 2u);
  EXPECT_EQ(level->background[0].map, get_tilemap("rs_back1").get());
  EXPECT_EQ(level->background[0].type, Level::normal);
  EXPECT_EQ(level->background[1].type, Level::storm);
  EXPECT_EQ(level->background[1].speed_x, 3);
  EXPECT_EQ(level->background[1].speed_y, -2);
  ASSERT_EQ(level->foreground.size(), 1u);
  EXPECT_EQ(level->foreground[0].type, Level::scroll);
  EXPECT_EQ(level->exits[Level::left_exit].level, "forest/cave");
  EXPECT_EQ(level->exits[Level::left_exit].entry, 3);
  EXPECT_EQ(level->exits[Level::right_exit].level, "town/gate");
  EXPECT_EQ(level->exits[Level::up_exit].level, "");
  // no_open is what makes door 1 a portal; door 2, without it, stays an ordinary door.
  const Level::door& portal = level->doors[1];
  EXPECT_TRUE(portal.portal);
  EXPECT_EQ(portal.picture, 3);
  EXPECT_EQ(portal.destination, "forest/cave");
  EXPECT_EQ(portal.destination_entry, 2);
  EXPECT_EQ(level->doors[2].key, "IRON_KEY");
  EXPECT_EQ(level->doors[2].entry_dir, 6);
  EXPECT_FALSE(level->doors[2].portal);
  // An entry statement writes to the same array as the doors, so "entry 4 left" sets slot 4.
  EXPECT_EQ(level->doors[4].entry_dir, 6);
  // Code 0x13 twice: the later cell in row order wins.
  EXPECT_EQ(level->doors[3].tile_x, 7);
  EXPECT_EQ(level->doors[3].tile_y, 2);
  // Slot 0 has neither a statement nor a cell in the map, so it shows the defaults.
  const Level::door& plain = level->doors[0];
  EXPECT_EQ(plain.entry_dir, 2);
  EXPECT_EQ(plain.picture, -1);
  EXPECT_EQ(plain.tile_x, -1);
  EXPECT_EQ(plain.tile_y, -2);
  EXPECT_EQ(level->music, "forest_song");
  EXPECT_EQ(level->flags, Level::overland | Level::wraps_vertically);
  EXPECT_TRUE(level->on_entry.code);
  EXPECT_TRUE(level->on_step_script.code);
  // The area's own handlers are passed on to the levels built from its rooms.
  EXPECT_TRUE(level->handlers[50].code);
  EXPECT_EQ(level->area_name, "Forest");
  EXPECT_EQ(find_level("forest/glade"), level);
}

// A case passes only if its statement gives exactly one error and the next statement still works.
// The expected texts are matched whole, including the newline that some of them end with.
TEST_F(Areas, EachBadRoomStatementIsLoggedAndSkipped) {
  struct bad_case {
    std::string statement;
    std::string error;
  };
  const std::vector<bad_case> cases = {
      {"exit sideways cave 1", "Invalid exit dir: 'sideways'"},
      {"layer bs_play diagonal", "invalid layer type: 'diagonal'\n"},
      {"layer bs_play primary", "multiple primary layers"},
      {"door 16 cave 0", "invalid entry number 16\n"},
      {"entry -1 left", "invalid entry number -1\n"},
      {"entry 2 up", "door 2: illegal dir 'up'\n"},
      {"door 3 cave 0 entry up", "door 3: illegal dir 'up'\n"},
      {"door 3 cave 0 pic 2 bogus extra", "expected newline"},
      {"music one two", "expected newline"},
      {"on leave:\n        $v = 1", "Illegal event name: 'leave'"},
      {"teleport 3", "Illegal level command: 'teleport'"},
      {"exit left", "expected word"},
  };
  put_map("bs_play", {"."});
  // Every case is its own room, so a statement that is not skipped whole
  // shows in the music that follows it.
  std::string rooms;
  // Case 0, for example, becomes room r0 with a primary layer, then "exit sideways cave 1", then
  // "music after". The one case with a block checks that its indented body is skipped too.
  for (std::size_t i = 0; i < cases.size(); ++i)
    rooms += "room r" + std::to_string(i) + ":\n    layer bs_play primary\n    " + cases[i].statement +
             "\n    music after\n";
  content.put_area("bad_rooms", rooms);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].statement);
    // Cleared for every room, because a room's errors are logged when it is first requested.
    logs.clear();
    const auto level = find_level("bad_rooms/r" + std::to_string(i));
    EXPECT_EQ(errors(), strings{cases[i].error});
    EXPECT_EQ(level->music, "after");
  }
}

// The assignment has no right-hand side, so the script does not compile and on_entry stays empty,
// but reading resumes after the block. Only the number of errors is fixed here, not their text.
TEST_F(Areas, ABrokenEventScriptEndsItsStatementOnly) {
  put_map("be_play", {"."});
  content.put_area("broken_event",
                   "room r:\n    layer be_play primary\n    on entry:\n        $v = \n    music after\n");
  const auto level = find_level("broken_event/r");
  EXPECT_FALSE(level->on_entry.code);
  EXPECT_EQ(level->music, "after");
  EXPECT_EQ(errors().size(), 1u);
}

// Three requests fail in different ways: a name without a room logs and returns nothing, an
// unknown room throws, and a room without a primary layer does both.
TEST_F(Areas, FindLevelNamesRoomsOfAreas) {
  put_map("fl_play", {"."});
  content.put_area("finding", "room r:\n    layer fl_play primary\n    bogus\nroom bare:\n    music m\n");
  EXPECT_FALSE(find_level("finding"));
  EXPECT_EQ(logs.texts(log_error), strings{"Level does not exist: 'finding'"});
  try {
    find_level("finding/none");
    ADD_FAILURE() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Room not found in area: 'none'");
  }
  logs.clear();
  EXPECT_THROW(find_level("finding/bare"), std::runtime_error);
  // The bogus statement in room r is not among the errors, since that room has not been requested
  // yet.
  EXPECT_EQ(errors(), strings{"Room has no primary layer: 'bare'"});
  // Parsed once: the bad statement is reported on the first request only.
  logs.clear();
  const auto level = find_level("finding/r");
  EXPECT_EQ(find_level("finding/r"), level);
  EXPECT_EQ(errors().size(), 1u);
}

// The map a level draws belongs to the guard's caches: a level built under
// a guard is not handed out after it, when its map is gone.
TEST_F(Areas, TheLevelsBuiltUnderAGuardGoWithIt) {
  put_map("guard_play", {"#."});
  content.put_area("guarded", "room r:\n    layer guard_play primary\n");
  {
    const sdl_guard sdl;
    ASSERT_TRUE(find_level("guarded/r"));
    // The level returned above was not kept, so the cache itself is holding it.
    EXPECT_TRUE(level_cache().contains("guarded/r"));
  }
  EXPECT_FALSE(level_cache().contains("guarded/r"));
  const auto level = find_level("guarded/r");
  ASSERT_TRUE(level);
  // The rebuilt level has to point at the map the cache holds now, not at the one that went with
  // the guard.
  EXPECT_EQ(level->map, get_tilemap("guard_play").get());
}

}  // namespace
}  // namespace corvane::vantrel
