#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/script/symbol_table.hpp"

namespace corvane::vantrel {
namespace {

TEST(game_symbols, fixed_ids_flags_and_argument_ranges) {
  for (const bool object_context : {false, true}) {
    const symbol_table table(object_context);
    EXPECT_EQ(table.object_context(), object_context);
    ASSERT_EQ(table.names().size(), 41u);
    // name, id, assignable, min, max: the ends, the variables and ranges
    // that are easy to get wrong.
    const std::vector<std::tuple<std::string, int, bool, int, int>> expected = {
        {"arg", 0, true, 0, 0},
        {"create_monster", 5, false, 3, 4},
        {"story_box_menu", 15, false, 3, 1000},
        {"mmp", 18, true, 0, 0},
        {"mhp", 19, true, 0, 0},
        {"create_corpse", 20, false, 7, 7},
        {"create_item", 22, false, 4, 7},
        {"create_flying_transfer_point", 34, false, 5, 11},
        {"log", 40, false, 1, 1000},
    };
    for (const auto& [name, id, assignable, min, max] : expected) {
      SCOPED_TRACE(name);
      const symbol_info& info = table.symbols().at(name);
      EXPECT_EQ(info.id, id);
      EXPECT_EQ(info.assignable, assignable);
      EXPECT_EQ(info.min_args, min);
      EXPECT_EQ(info.max_args, max);
    }
    int assignable = 0;
    for (const auto& [name, info] : table.symbols()) assignable += info.assignable;
    EXPECT_EQ(assignable, 3);
  }
}

}  // namespace
}  // namespace corvane::vantrel
