// The built-ins that reach the actors: what they hand the actors' double,
// defaults filled, and what they do with its answers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game_script_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::actors_double;
using testing::evaluate;
using testing::run_game_script;
using strings = std::vector<std::string>;

class ActorBuiltins : public testing::GameScriptTest {};

// The recorded calls below spell these numbers out as text, such as "add 1 1" for mana and "equip
// 0" for healing, so a change here has to be carried into those strings.
constexpr int healing = 0, mana = 1;  // the double's item indices

// Pairs a script call with the single line the actors' double should record for it. Rows that
// leave off trailing arguments pin the defaults: create_item without a fifth argument is recorded
// with 1, and create_monster without a fourth with 0.
TEST_F(ActorBuiltins, CreationsGetTheirArgumentsAndAddTheirObjectToTheWorld) {
  struct creation {
    const char* call;
    const char* recorded;
  };
  const creation table[] = {
      {"create_monster(10, 20, \"bat\")", "create_monster 10 20 bat 0"},
      {"create_monster(10, 20, \"bat\", [1, 2])", "create_monster 10 20 bat [1, 2]"},
      {"create_monster_with_id(1, 2, 3, \"orc\")", "create_monster_with_id 1 2 3 orc 0"},
      {"create_monster_with_id(1, 2, 3, \"orc\", 7)", "create_monster_with_id 1 2 3 orc 7"},
      // (x, y, flag_id, dx, dy, tileset, index) reaches the corpse as
      // (x, y, dx, dy, appearance, flag_id), the appearance's flags 0.
      {"create_corpse(1, 2, 3, 4, 5, \"bodies\", 6)", "create_corpse 1 2 4 5 bodies 6 0 3"},
      {"create_item(1, 2, -1, \"MANA_POTION\")", "create_item 1 2 -1 MANA_POTION 1 0 0"},
      {"create_item(1, 2, -1, \"MANA_POTION\", 5)", "create_item 1 2 -1 MANA_POTION 5 0 0"},
      {"create_item(1, 2, -1, \"MANA_POTION\", 5, -3)", "create_item 1 2 -1 MANA_POTION 5 -3 0"},
      {"create_item(1, 2, -1, \"MANA_POTION\", 5, -3, 4)", "create_item 1 2 -1 MANA_POTION 5 -3 4"},
  };
  for (const creation& c : table) {
    SCOPED_TRACE(c.call);
    // Both the double and the object list are emptied before a row runs; otherwise the sizes of 1
    // checked below would count objects from earlier rows too.
    forget_actors();
    game::clear_objects();
    const value made = evaluate(c.call);
    EXPECT_EQ(actors_double().calls, strings{c.recorded});
    // Fatal on failure, because the next line reads made[0].
    ASSERT_EQ(actors_double().made.size(), 1u);
    // The script's value, the object the double made and the entry in the world's list have to be
    // one and the same object, not equal copies.
    EXPECT_EQ(made.object_ref(), actors_double().made[0]);
    ASSERT_EQ(game::object_list().size(), 1u);
    EXPECT_EQ(game::object_list().front(), actors_double().made[0]);
  }
}

// Reads a member back through a script variable. The call passes no flag id, so the bat answers
// -1.
TEST_F(ActorBuiltins, TheScriptHoldsWhatItCreated) {
  const value flag = run_game_script("m = create_monster(5, 6, \"bat\")\nreturn m.flag_id\n");
  EXPECT_EQ(flag.to_int(), -1);
}

// The third argument, 9, has two effects: it becomes the item's flag_id, and level flag 9 is set.
// The rows above that pass -1 check neither.
TEST_F(ActorBuiltins, ACreatedItemTakesTheFlagIdAndItsLevelFlag) {
  const value item = evaluate("create_item(1, 2, 9, \"HEALING_POTION\")");
  EXPECT_EQ(static_cast<const entity&>(*item.object_ref()).flag_id(), 9);
  EXPECT_TRUE(game::level_flag(9));
}

// Every built-in that takes an item name has to report an unknown one with the same exact text.
// The check after the loop shows that create_item fails before any object joins the world.
TEST_F(ActorBuiltins, ItemNamesTheTableLacksFail) {
  for (const char* script : {"player_has(\"SWORD\")", "player_receive(\"SWORD\")", "player_equip(\"SWORD\")",
                             "player_has_equipped(\"SWORD\")", "player_unequip(\"SWORD\")",
                             "create_item(0, 0, -1, \"SWORD\")"}) {
    try {
      evaluate(script);
      // Reached only if the script did not throw, so it names the built-in that accepted the bad
      // name.
      ADD_FAILURE() << script;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Illegal item name: 'SWORD'") << script;
    }
  }
  EXPECT_TRUE(game::object_list().empty());
}

// player_has answers with the number held, 4 here, while player_has_equipped answers 1 or 0. An
// item without an entry in the double's counts gives 0.
TEST_F(ActorBuiltins, PlayerHasAndHasEquipped) {
  actors_double().counts[mana] = 4;
  actors_double().equipped.insert(healing);
  EXPECT_EQ(evaluate("player_has(\"MANA_POTION\")").to_int(), 4);
  EXPECT_EQ(evaluate("player_has(\"HEALING_POTION\")").to_int(), 0);
  EXPECT_EQ(evaluate("player_has_equipped(\"HEALING_POTION\")").to_int(), 1);
  EXPECT_EQ(evaluate("player_has_equipped(\"MANA_POTION\")").to_int(), 0);
}

// The add is recorded in all rows, even for 0 or a negative amount. equip_if_free follows only
// when none were held before and the amount is positive: with 0 held, 3 received leads to it, but
// with 2 held, 1 more does not. A taken slot does not stop the request; it only leaves the item
// unequipped.
TEST_F(ActorBuiltins, PlayerReceiveEquipsOnlyANewItemAndOnlyIntoAFreeSlot) {
  struct receipt {
    const char* name;
    int held_before;
    bool slots_free;
    const char* call;
    strings recorded;
    bool equipped;
  };
  const receipt table[] = {
      {"a new item", 0, true, "player_receive(\"MANA_POTION\")", {"add 1 1", "equip_if_free 1"}, true},
      {"a new item, slot taken", 0, false, "player_receive(\"MANA_POTION\")", {"add 1 1", "equip_if_free 1"}, false},
      {"three new", 0, true, "player_receive(\"MANA_POTION\", 3)", {"add 1 3", "equip_if_free 1"}, true},
      {"one more", 2, true, "player_receive(\"MANA_POTION\")", {"add 1 1"}, false},
      {"none", 0, true, "player_receive(\"MANA_POTION\", 0)", {"add 1 0"}, false},
      {"taken away", 3, true, "player_receive(\"MANA_POTION\", -3)", {"add 1 -3"}, false},
  };
  for (const receipt& r : table) {
    SCOPED_TRACE(r.name);
    forget_actors();
    actors_double().counts[mana] = r.held_before;
    actors_double().slots_free = r.slots_free;
    run_game_script(std::string(r.call) + "\n");
    EXPECT_EQ(actors_double().calls, r.recorded);
    EXPECT_EQ(actors_double().equipped.count(mana) != 0, r.equipped);
  }
}

// The middle statement leaves no trace in the calls, since the mana potion was never equipped.
TEST_F(ActorBuiltins, EquipAndUnequip) {
  run_game_script("player_equip(\"HEALING_POTION\")\nplayer_unequip(\"MANA_POTION\")\n"
                  "player_unequip(\"HEALING_POTION\")\n");
  // Only an equipped item is unequipped.
  EXPECT_EQ(actors_double().calls, (strings{"equip 0", "unequip 0"}));
  EXPECT_TRUE(actors_double().equipped.empty());
}

// The recorded calls build up over the whole test, so the last check still begins with the
// purchase. The answer of sell_menu follows sell_result, turned into 0 or 1.
TEST_F(ActorBuiltins, TheShopWindows) {
  run_game_script("buy_menu(\"MANA_POTION\", \"HEALING_POTION\", 3)\n");
  EXPECT_EQ(actors_double().calls, strings{"buy MANA_POTION HEALING_POTION 3"});
  EXPECT_EQ(evaluate("sell_menu()").to_int(), 0);
  actors_double().sell_result = true;
  EXPECT_EQ(evaluate("sell_menu()").to_int(), 1);
  EXPECT_EQ(actors_double().calls, (strings{"buy MANA_POTION HEALING_POTION 3", "sell", "sell"}));
}

}  // namespace
}  // namespace corvane::vantrel
