/*
 * Checks the counts, worn items, use and saved form of the game's inventory. Items are looked up
 * by name and then handled by index, and the tests act on the current inventory through inv() or
 * through the actor services. The rings' scripts leave one digit each in a running trace, so a
 * number such as 1325 shows which scripts ran and in which order. Saving and loading go through
 * real streams, whose bodies are compared byte by byte or written by hand.
 */
#include "game/actors/inventory.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/actors/item_data.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "item_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::body_of;

class Inventory : public testing::ItemTest {
 protected:
  // Writes the current inventory as a complete stream, head included. body_of() takes the head off
  // again where only the content matters.
  std::string saved() const {
    std::string stream;
    serializer out(stream, "test");
    write_inventory(out, inv());
    return stream;
  }
  // Reads into the inventory in use, so whatever it held before must be cleared by the reading
  // itself.
  static void load(const std::string& stream) {
    deserializer in(stream, "test");
    read_inventory(in, inv());
  }
  static std::string stream_of(const std::string& body) {
    std::string stream;
    // This temporary is made for the head its constructor puts into the stream. The body written
    // by hand then follows it.
    serializer(stream, "test");
    return stream + body;
  }
  // The worn items at positions 0 to 4, "-" for none.
  static std::string worn() {
    std::string text;
    for (int position = 0; position <= 4; ++position) {
      // An empty name means that nothing is worn there. Position 0 holds the spell, 2 and 3 the
      // first and second ring, and 4 the amulet.
      const std::string& name = inv().equipped_item(position);
      text += (text.empty() ? "" : " ") + (name.empty() ? std::string("-") : name);
    }
    return text;
  }
};

TEST_F(Inventory, AddCapsAt999AndKeepsCountsBelowZero) {
  EXPECT_EQ(inv().count(item("GOLD_COIN")), 0);
  inv().add(item("GOLD_COIN"), 1500);
  EXPECT_EQ(inv().count(item("GOLD_COIN")), 999);
  // 999 plus the largest int does not fit an int, so the cap has to hold without the sum
  // overflowing.
  inv().add(item("GOLD_COIN"), 2147483647);
  EXPECT_EQ(inv().count(item("GOLD_COIN")), 999);

  const int potion = item("HEALING_POTION");
  inv().add(potion, 2);
  inv().add(potion, -5);
  EXPECT_EQ(inv().count(potion), -3);
  // Saved and loaded as it is, and still carried.
  const std::string stream = saved();
  new_game_inventory();
  load(stream);
  EXPECT_EQ(inv().count(potion), -3);
  EXPECT_EQ(actors().inventory_count(potion), -3);
  // The stream ends with the count -3 as the byte 7d, then 0 for not worn, then the empty name of
  // the second ring.
  EXPECT_EQ(body_of(stream).substr(body_of(stream).size() - 3), std::string("\x7d\x00\x00", 3));
}

TEST_F(Inventory, TakingTheLastOfAWornItemTakesItOffFirst) {
  const int ring = item("RING_A");
  inv().add(ring, 1);
  inv().equip(ring);
  EXPECT_EQ(trace(), 1);
  inv().add(ring, -1);
  // RING_A writes 1 when put on and 2 when taken off, so the count reaching 0 ran the "unequip"
  // script.
  EXPECT_EQ(trace(), 12);
  EXPECT_FALSE(inv().equipped(ring));
  EXPECT_EQ(inv().count(ring), 0);
  // Not worn any more: nothing runs.
  inv().add(ring, -1);
  EXPECT_EQ(trace(), 12);
  EXPECT_EQ(inv().count(ring), -1);
}

TEST_F(Inventory, TheSumIsTakenAgainWithTheCountTheUnequipScriptLeft) {
  const int refill = item("REFILL");
  inv().add(refill, 1);
  inv().equip(refill);
  // Its "unequip" script gives five more before the last one is taken.
  inv().add(refill, -1);
  EXPECT_FALSE(inv().equipped(refill));
  // One and the script's five make 6, less the one taken is 5. Storing the 0 worked out before the
  // script ran would lose the five.
  EXPECT_EQ(inv().count(refill), 5);
}

TEST_F(Inventory, TwoRingsAreWornTheNewestFirst) {
  const int a = item("RING_A"), b = item("RING_B"), c = item("RING_C");
  // No ring was added beforehand: equip() does not ask whether the item is carried.
  inv().equip(a);
  EXPECT_EQ(worn(), "- - RING_A - -");
  inv().equip(b);
  EXPECT_EQ(worn(), "- - RING_B RING_A -");
  EXPECT_EQ(trace(), 13);
  inv().equip(c);
  EXPECT_EQ(worn(), "- - RING_C RING_B -");
  // The older ring comes off before the new one goes on: RING_A writes 2, then RING_C writes 5.
  EXPECT_EQ(trace(), 1325);
  EXPECT_FALSE(inv().equipped(a));
  // No room for a third.
  inv().equip_if_free(a);
  EXPECT_EQ(worn(), "- - RING_C RING_B -");
  EXPECT_EQ(trace(), 1325);
  // The first ring again: the second comes off and the first moves into
  // its place, still worn.
  inv().equip(c);
  EXPECT_EQ(worn(), "- - - RING_C -");
  // RING_B writes 4 as it comes off, and RING_C's "equip" script runs a second time although the
  // ring was worn throughout.
  EXPECT_EQ(trace(), 132545);
  EXPECT_TRUE(inv().equipped(c));
  EXPECT_FALSE(inv().equipped(b));
  EXPECT_EQ(inv().second_ring(), c);
}

TEST_F(Inventory, OtherPositionsHoldOneItemEach) {
  inv().equip(item("FIRE_MAGIC"));
  inv().equip(item("ICE_MAGIC"));
  inv().equip(item("AMULET"));
  // The second spell has replaced the first, while the amulet has a position of its own.
  EXPECT_EQ(worn(), "ICE_MAGIC - - - AMULET");
  EXPECT_FALSE(inv().equipped(item("FIRE_MAGIC")));
  // The items without a position count as one position too.
  inv().equip(item("CHARM_A"));
  inv().equip(item("CHARM_B"));
  EXPECT_EQ(trace(), 78);
  EXPECT_EQ(inv().equipped_index(equip_position::none), item("CHARM_B"));
  EXPECT_FALSE(inv().equipped(item("CHARM_A")));
}

TEST_F(Inventory, EquipIfFreeFillsOnlyFreePositions) {
  // An item without a position is not put on this way, though equip() would do it.
  inv().equip_if_free(item("CHARM_A"));
  EXPECT_FALSE(inv().equipped(item("CHARM_A")));
  EXPECT_EQ(trace(), 0);
  inv().equip_if_free(item("FIRE_MAGIC"));
  inv().equip_if_free(item("ICE_MAGIC"));
  // The second spell finds the position taken and is left out, with no exchange.
  EXPECT_EQ(worn(), "FIRE_MAGIC - - - -");
  // A second ring becomes the first; the one worn so far the second.
  inv().equip_if_free(item("RING_A"));
  inv().equip_if_free(item("RING_B"));
  EXPECT_EQ(worn(), "FIRE_MAGIC - RING_B RING_A -");
  EXPECT_EQ(trace(), 13);
}

TEST_F(Inventory, UseWithoutAScriptPutsOnAndTakesOffButASpellStaysOn) {
  const int spell = item("FIRE_MAGIC"), ring = item("RING_A");
  // The result tells whether a script ran and gave something true. Putting an item on or taking it
  // off gives false as well.
  EXPECT_FALSE(inv().use(spell));
  EXPECT_TRUE(inv().equipped(spell));
  EXPECT_FALSE(inv().use(spell));
  EXPECT_TRUE(inv().equipped(spell));
  EXPECT_FALSE(inv().use(ring));
  EXPECT_TRUE(inv().equipped(ring));
  EXPECT_FALSE(actors().use_item(ring));
  EXPECT_FALSE(inv().equipped(ring));
  EXPECT_EQ(trace(), 12);
  // An item with neither a script nor a position is left as it is.
  EXPECT_FALSE(inv().use(item("CHARM_B")));
  EXPECT_FALSE(inv().equipped(item("CHARM_B")));
}

TEST_F(Inventory, UseWithAScriptGivesTheResultsTruth) {
  const int potion = item("HEALING_POTION");
  // The count is 0 here and the script still runs. It is refused further down, where the count is
  // below zero.
  EXPECT_TRUE(inv().use(potion));
  EXPECT_EQ(game::game_variable("used"), 1);
  EXPECT_FALSE(inv().use(item("DUD")));
  // An object is true.
  EXPECT_TRUE(inv().use(item("TOKEN")));
  // A debt pays nothing out.
  inv().add(potion, -1);
  EXPECT_FALSE(inv().use(potion));
  EXPECT_EQ(game::game_variable("used"), 1);
}

TEST_F(Inventory, TheActorsServeTheGamesInventory) {
  const int ring = item("RING_A");
  actors().inventory_add(ring, 2);
  actors().equip_item(ring);
  EXPECT_TRUE(actors().item_equipped(ring));
  EXPECT_EQ(actors().equipped_item(2), "RING_A");
  actors().unequip_item(ring);
  EXPECT_FALSE(actors().item_equipped(ring));
  actors().equip_item_if_free(ring);
  EXPECT_TRUE(inv().equipped(ring));
  // Both positions are empty, and the references returned for them lead to the same empty string.
  EXPECT_EQ(&actors().equipped_item(4), &actors().equipped_item(0));
  EXPECT_EQ(actors().equipped_item(4), "");
  // A new game starts empty.
  actors().new_inventory();
  EXPECT_EQ(inv().count(ring), 0);
  EXPECT_FALSE(inv().equipped(ring));
}

TEST_F(Inventory, TheSavedFormListsTheCarriedItemsThenTheSecondRing) {
  // An empty inventory is the entry count 0 and the empty name of the second ring.
  EXPECT_EQ(body_of(saved()), std::string("\x00\x00", 2));
  inv().add(item("GOLD_COIN"), 300);
  // Each entry is the name, the count and a byte for worn. 300 takes two bytes, ac 02: the low
  // seven bits, 44, with the continuation bit, then 2 * 128.
  EXPECT_EQ(body_of(saved()), std::string("\x01\x09GOLD_COIN\xac\x02\x00\x00", 15));

  inv().add(item("RING_A"), 1);
  inv().add(item("RING_B"), 1);
  inv().equip(item("RING_A"));
  inv().equip(item("RING_B"));
  const std::string body = body_of(saved());
  // Both rings are marked as worn, and the name at the end tells which of them is the second.
  EXPECT_EQ(body, std::string("\x03\x09GOLD_COIN\xac\x02\x00"
                              "\x06RING_A\x01\x01"
                              "\x06RING_B\x01\x01"
                              "\x06RING_A",
                              39));
  new_game_inventory();
  // The trace is kept in the game variables. Starting it afresh lets the 0 below show that loading
  // puts items on without running their scripts.
  game::current().game_variables.clear();
  load(stream_of(body));
  EXPECT_EQ(worn(), "- - RING_B RING_A -");
  EXPECT_EQ(inv().count(item("GOLD_COIN")), 300);
  EXPECT_EQ(trace(), 0);
}

TEST_F(Inventory, AWornItemOfCountZeroIsNotSaved) {
  // The amulet is worn without having been added, so its count is 0 and the saved list leaves it
  // out. Loading that list then takes it off.
  inv().equip(item("AMULET"));
  const std::string stream = saved();
  EXPECT_EQ(body_of(stream), std::string("\x00\x00", 2));
  load(stream);
  EXPECT_FALSE(inv().equipped(item("AMULET")));
}

TEST_F(Inventory, ReadingClearsEverySlotFirstAndRefusesUnknownNames) {
  inv().add(item("DUD"), 4);
  inv().equip(item("RING_C"));
  inv().equip(item("RING_A"));
  // One entry: RING_B, count 2, worn, and no second ring. Both rings worn before and the four of
  // DUD must be gone afterwards.
  load(stream_of(std::string("\x01\x06RING_B\x02\x01\x00", 11)));
  EXPECT_EQ(inv().count(item("DUD")), 0);
  EXPECT_EQ(inv().count(item("RING_B")), 2);
  EXPECT_EQ(worn(), "- - RING_B - -");
  EXPECT_EQ(inv().second_ring(), -1);
  EXPECT_EQ(trace(), 51);  // only the equips before the load

  // The unknown name stands once in an entry and once as the second ring after an empty list, so
  // both lookups are covered.
  for (const std::string& body : {std::string("\x01\x06RING_Z\x01\x00\x00", 11), std::string("\x00\x06RING_Z", 8)}) {
    try {
      load(stream_of(body));
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Illegal item name: 'RING_Z'");
    }
  }
  // An entry count beyond what is left, or a negative one, is past the end.
  for (const std::string& body : {std::string("\x03\x00", 2), std::string("\x7f\x00", 2)}) {
    // The first body announces three entries with a single byte left, and the second starts with
    // 7f, which reads as -1. Both end in the reader's own error and not in the one for item names.
    try {
      load(stream_of(body));
      ADD_FAILURE() << "read";
    } catch (const deserializer::error& e) {
      EXPECT_STREQ(e.what(), deserializer::past_end);
    }
  }
}

}  // namespace
}  // namespace corvane::vantrel
