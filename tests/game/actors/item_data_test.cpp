/*
 * Checks the item table from two sides: the parser on its own, and the lookups and icon drawing
 * that work on the loaded table. The parser test hands text straight to parse_item_data and
 * compares the returned items with the captured log. The table itself is loaded by the first call
 * that needs it and then kept for the process. Tests that need their own items file therefore run
 * in a fresh process and control when the file appears, while the ItemIcons tests share the
 * fixture's table.
 */
#include "game/actors/item_data.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/world/actor_services.hpp"
#include "item_fixture.hpp"
#include "support/fresh_process.hpp"
#include "support/log_capture.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// Gives the message of the std::runtime_error that item_index throws, so a test can compare the
// exact text. A lookup that succeeds yields "no failure", which then shows up in the mismatch; an
// exception of another type passes through to the test.
std::string lookup_failure(const std::string& name) {
  try {
    item_index(name);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no failure";
}

TEST(ItemData, EachBadStatementIsLoggedAndLoadingGoesOn) {
  // Has to exist before the parse, whose errors are read back from it.
  corvane::testing::log_capture logs;
  const std::vector<item_type> items = parse_item_data(
      "item ZETA:\n"
      "    appearance icons- 2\n"
      "    text \"Last letter\"\n"
      "    value 0x10\n"
      "    equip_pos NECK\n"
      "    on use:\n"
      "        return 1\n"
      "    on equip: $zeta = 1\n"
      "    on unequip: $zeta = 0\n"
      "item ALPHA: value -5\n"
      "item ZETA:\n"
      "    value 99\n"
      "item BAD_POS:\n"
      "    equip_pos ring\n"
      "    value 3\n"
      "item BAD_VALUE:\n"
      "    value x\n"
      "    text \"kept\"\n"
      "item TWICE:\n"
      "    value 1\n"
      "    colour red\n"
      "    value 2\n"
      "item EVENTS:\n"
      "    on Use: return 1\n"
      "    on EQUIP:\n"
      "        $x = 1\n"
      "    on Unequip: $x = 1 +\n"
      "    value 7\n"
      "item HOLLOW:\n"
      "    on use:\n"
      "    value 4\n"
      "item EMPTY:\n"
      "item NEXT: text \"n\"\n");
  // Nine distinct names appear, but EMPTY yields no item, which leaves eight. An assertion,
  // because the checks below index up to items[7].
  ASSERT_EQ(items.size(), 8u);
  const strings errors = testing::logged_errors(logs);
  ASSERT_EQ(errors.size(), 9u) << ::testing::PrintToString(errors);
  // Raised at the token after the name.
  EXPECT_EQ(logs.texts(log_error)[0],
            "Parse error on SYMBOL (':') [File: 'items.txt' Line: 11 Column: 10]: Duplicate item name");
  EXPECT_EQ(errors[1], "Invalid equip_pos");
  // errors[2], the message for BAD_VALUE's "value x", is counted above but its text is not pinned
  // down; the same goes for errors[6], the script error.
  EXPECT_EQ(errors[3], "Illegal item property: 'colour'");
  EXPECT_EQ(errors[4], "Illegal event name: 'Use'");
  EXPECT_EQ(errors[5], "Illegal event name: 'EQUIP'");
  // The script error, not the wrong name, of a body that does not compile.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "Illegal event name: 'Unequip'"), 0);
  EXPECT_EQ(errors[7], "block expected");  // HOLLOW's event
  EXPECT_EQ(errors[8], "block expected");  // EMPTY

  // File order, not the names' order; the first ZETA keeps its place.
  const strings order = {"ZETA", "ALPHA", "BAD_POS", "BAD_VALUE", "TWICE", "EVENTS", "HOLLOW", "NEXT"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(items[i].name, order[i]);

  const item_type& zeta = items[0];
  // The trailing "-" of "icons-" is not part of the tileset name; it comes back as flag 0x40.
  EXPECT_EQ(zeta.appearance.tileset, "icons");
  EXPECT_EQ(zeta.appearance.index, 2);
  EXPECT_EQ(zeta.appearance.flags, 0x40);
  EXPECT_EQ(zeta.text, "Last letter");
  // 0x10 is read as hexadecimal, and the 99 under the duplicate ZETA does not replace it.
  EXPECT_EQ(zeta.value, 16);
  EXPECT_EQ(zeta.equip_pos, equip_position::neck);
  EXPECT_TRUE(zeta.on_use.code && zeta.on_equip.code && zeta.on_unequip.code);
  EXPECT_EQ(items[1].value, -5);
  // A rejected equip_pos leaves the same -1 as an item that never names one, such as NEXT.
  EXPECT_EQ(items[2].equip_pos, -1);
  EXPECT_EQ(items[2].value, 3);
  EXPECT_EQ(items[3].value, -1);
  EXPECT_EQ(items[3].text, "kept");
  // A repeated property is no error: the later value wins, and the illegal "colour" between the
  // two costs only itself.
  EXPECT_EQ(items[4].value, 2);
  const item_type& events = items[5];
  EXPECT_FALSE(events.on_use.code || events.on_equip.code || events.on_unequip.code);
  // The property after a rejected event is still read.
  EXPECT_EQ(events.value, 7);
  // An event without a body costs only its own line.
  EXPECT_FALSE(items[6].on_use.code);
  EXPECT_EQ(items[6].value, 4);
  const item_type& next = items[7];
  EXPECT_EQ(next.text, "n");
  EXPECT_EQ(next.value, -1);
  EXPECT_EQ(next.equip_pos, -1);
  EXPECT_EQ(next.appearance.tileset, "");
  EXPECT_EQ(next.appearance.index, 0);
  EXPECT_EQ(next.appearance.flags, 0);
}

// The table is read once per process: each file is read in a run of its own.
void expect_an_empty_table() {
  testing::world_content files;
  // An empty file is still a file, so the lookups report illegal names instead of file_not_found.
  files.put_items("");
  EXPECT_EQ(item_count(), 0);
  EXPECT_EQ(lookup_failure(""), "Illegal item name: ''");
  EXPECT_EQ(lookup_failure("GOLD_COIN"), "Illegal item name: 'GOLD_COIN'");
  EXPECT_THROW(item_at(0), std::out_of_range);
}

TEST(ItemData, AnEmptyFileGivesAnEmptyTable) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(expect_an_empty_table());
}

void expect_a_missing_file_read_again() {
  // No items file has been put in place yet. Neither failed call may mark the table as loaded, or
  // the counts below would not see the new file.
  EXPECT_THROW(item_count(), file_not_found);
  EXPECT_THROW(item_index("A"), file_not_found);
  testing::world_content files;
  files.put_items("item A: value 1\n");
  EXPECT_EQ(item_count(), 1);
  EXPECT_EQ(item_index("A"), 0);
}

TEST(ItemData, AMissingFileFailsTheFirstUseAndIsReadAgainByTheNext) {
  CORVANE_EXPECT_IN_FRESH_PROCESS(expect_a_missing_file_read_again());
}

using ItemIcons = testing::ItemTest;

TEST_F(ItemIcons, AppearanceIsACopyOfTheNamedItemsIcon) {
  const tile_ref icon = item_appearance("RING_A");
  EXPECT_EQ(icon.tileset, "items16");
  EXPECT_EQ(icon.index, 2);
  EXPECT_EQ(icon.flags, 0x40);
  EXPECT_EQ(icon.tile(), item_at(item("RING_A")).appearance.tile());
  EXPECT_THROW(item_appearance("RING_Z"), std::runtime_error);
}

// Tile 3 has ten frames, so ticks 7 and 17 both draw frame 7, colour 0x00ff9400. The coin's tile
// has a single frame, which tick 5 cannot change.
TEST_F(ItemIcons, TheIconIsDrawnWithTheFrameAtItsTopLeftCorner) {
  const int sparkle = item("FIRE_MAGIC");
  testing::draw_recorder draws;
  draw_item_icon(16, 48, sparkle, 7);
  draw_item_icon(0, 0, sparkle, 17);
  actors().draw_item_icon(1, 2, item("GOLD_COIN"), 5);
  char frame7[16], gold[16];
  std::snprintf(frame7, sizeof frame7, "#%08x", testing::item_frame_colour(7));
  std::snprintf(gold, sizeof gold, "#%08x", testing::item_tile_colour(0));
  EXPECT_EQ(draws.lines, (strings{std::string("bitmap ") + frame7 + " at 16,48 src 0,0 size 16x16",
                                  std::string("bitmap ") + frame7 + " at 0,0 src 0,0 size 16x16",
                                  std::string("bitmap ") + gold + " at 1,2 src 0,0 size 16x16"}));
}

TEST_F(ItemIcons, TheActorsAnswerItemLookups) {
  EXPECT_EQ(actors().find_item("RING_B"), item("RING_B"));
  // Names are case-sensitive, and an unknown one gives nullopt here where item_index throws.
  EXPECT_EQ(actors().find_item("ring_b"), std::nullopt);
  // The number of items in the fixture's text; adding one there changes it.
  EXPECT_EQ(item_count(), 27);
}

}  // namespace
}  // namespace corvane::vantrel
