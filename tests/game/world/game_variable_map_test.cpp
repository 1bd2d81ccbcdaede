// The game variables' table: a place a script node noted stays good while
// the entries stay, and every change that may free them makes it be looked
// up again (under the sanitizers, a stale slot would be a use after free).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "game/world/game_variable_map.hpp"

namespace corvane::vantrel::game {
namespace {

TEST(GameVariableMap, ANotedPlaceIsTrustedOnlyByItsTableWhileItsEntriesStay) {
  game_variable_map table;
  global_place place;
  table.at_place("gold", place) = 4;
  table["apples"] = 1;  // a new entry moves no other
  EXPECT_EQ(table.at_place("gold", place), 4);

  struct change {
    const char* what;
    std::function<void(game_variable_map&)> apply;
    int gold;  // what the noted name reads after it
  };
  const change changes[] = {
      {"cleared", [](game_variable_map& t) { t.clear(); }, 0},
      {"assigned a map", [](game_variable_map& t) { t = {{"gold", 7}}; }, 7},
      {"assigned a copy", [](game_variable_map& t) { game_variable_map other; other["gold"] = 8; t = other; }, 8},
      {"moved into", [](game_variable_map& t) { game_variable_map other; other["gold"] = 9; t = std::move(other); }, 9},
  };
  for (const change& c : changes) {
    SCOPED_TRACE(c.what);
    table.at_place("gold", place);
    c.apply(table);
    EXPECT_EQ(table.at_place("gold", place), c.gold);
    EXPECT_EQ(table.at("gold"), c.gold);
  }

  // Another table, or the one a table was moved out of, looks the name up.
  game_variable_map other;
  other["gold"] = 2;
  EXPECT_EQ(other.at_place("gold", place), 2);
  game_variable_map moved(std::move(other));
  EXPECT_EQ(moved.at_place("gold", place), 2);
  EXPECT_EQ(other.at_place("gold", place), 0);
  EXPECT_EQ(table.at("gold"), 9);
}

TEST(GameVariableMap, ListsByNameAndComparesWithAPlainMap) {
  game_variable_map table;
  table = {{"pear", -1}, {"apple", 3}};
  table["fig"] = 2;
  std::string names;
  for (const auto& [name, value] : table) names += name + "=" + std::to_string(value) + " ";
  EXPECT_EQ(names, "apple=3 fig=2 pear=-1 ");
  EXPECT_TRUE(table == (game_variable_map::map_type{{"apple", 3}, {"fig", 2}, {"pear", -1}}));
  EXPECT_EQ(table.count("fig"), 1U);
  EXPECT_THROW(table.at("plum"), std::out_of_range);
}

}  // namespace
}  // namespace corvane::vantrel::game
