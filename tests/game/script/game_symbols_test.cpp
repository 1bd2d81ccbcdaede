/*
 * Compares the built-in names that a new symbol_table offers to scripts with a list written out by
 * hand. A row's position is its expected id, and the loop checks that id against the enumerator,
 * the entry found by name and the position in names(). It does so with and without object context,
 * since the vocabulary must be the same in both. A row inserted or moved shifts the ids after it,
 * so the enumeration, the symbol table and the rows have to change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/game_symbols.hpp"
#include "game/script/symbol_table.hpp"

namespace corvane::vantrel {
namespace {

// One expected entry, without its id, which comes from the row's position. In the rows below the
// assignable names are arg, mmp and mhp, and these take no arguments.
struct expected_symbol {
  game_builtin builtin;
  const char* name;
  bool assignable;
  int min_args;
  int max_args;
};

// The whole vocabulary in id order.
const std::vector<expected_symbol> game_vocabulary = {
    {game_builtin::arg, "arg", true, 0, 0},
    {game_builtin::rand, "rand", false, 1, 1},
    {game_builtin::abs, "abs", false, 1, 1},
    {game_builtin::player_has, "player_has", false, 1, 1},
    {game_builtin::set_flag, "set_flag", false, 1, 1},
    {game_builtin::create_monster, "create_monster", false, 3, 4},
    {game_builtin::story_box, "story_box", false, 2, 4},
    {game_builtin::player_receive, "player_receive", false, 1, 2},
    {game_builtin::player_equip, "player_equip", false, 1, 1},
    {game_builtin::enter_level, "enter_level", false, 2, 2},
    {game_builtin::min, "min", false, 2, 1000},
    {game_builtin::max, "max", false, 2, 1000},
    {game_builtin::clear_level_flags, "clear_level_flags", false, 0, 1},
    {game_builtin::div_round, "div_round", false, 2, 2},
    {game_builtin::save_game_state, "save_game_state", false, 0, 0},
    {game_builtin::story_box_menu, "story_box_menu", false, 3, 1000},
    {game_builtin::play_cutscene, "play_cutscene", false, 1, 1},
    {game_builtin::end_game, "end_game", false, 0, 0},
    {game_builtin::mmp, "mmp", true, 0, 0},
    {game_builtin::mhp, "mhp", true, 0, 0},
    {game_builtin::create_corpse, "create_corpse", false, 7, 7},
    {game_builtin::create_monster_with_id, "create_monster_with_id", false, 4, 5},
    {game_builtin::create_item, "create_item", false, 4, 7},
    {game_builtin::player, "player", false, 0, 0},
    {game_builtin::player_has_equipped, "player_has_equipped", false, 1, 1},
    {game_builtin::open_door, "open_door", false, 1, 1},
    {game_builtin::create_transfer_point, "create_transfer_point", false, 5, 11},
    {game_builtin::create_boat, "create_boat", false, 2, 2},
    {game_builtin::create_dragon, "create_dragon", false, 2, 2},
    {game_builtin::pow, "pow", false, 2, 2},
    {game_builtin::game_frame, "game_frame", false, 0, 0},
    {game_builtin::is_current_level_overland, "is_current_level_overland", false, 0, 0},
    {game_builtin::get_objects_in, "get_objects_in", false, 4, 4},
    {game_builtin::get_objects, "get_objects", false, 0, 0},
    {game_builtin::create_flying_transfer_point, "create_flying_transfer_point", false, 5, 11},
    {game_builtin::set_overlay_text, "set_overlay_text", false, 1, 2},
    {game_builtin::set_room, "set_room", false, 2, 2},
    {game_builtin::buy_menu, "buy_menu", false, 1, 1000},
    {game_builtin::sell_menu, "sell_menu", false, 0, 0},
    {game_builtin::player_unequip, "player_unequip", false, 1, 1},
    {game_builtin::log, "log", false, 1, 1000},
};

// Equal sizes together with a successful lookup of each row's name rule out missing entries as
// well as extra ones.
TEST(game_symbols, the_forty_one_entries_with_their_ids_flags_and_argument_ranges) {
  for (const bool object_context : {false, true}) {
    const symbol_table table(object_context);
    EXPECT_EQ(table.object_context(), object_context);
    // The sizes are asserted before the loop because it indexes names() by row number.
    ASSERT_EQ(table.symbols().size(), game_vocabulary.size());
    ASSERT_EQ(table.names().size(), game_vocabulary.size());
    for (int id = 0; id < static_cast<int>(game_vocabulary.size()); ++id) {
      const expected_symbol& expected = game_vocabulary[static_cast<std::size_t>(id)];
      SCOPED_TRACE(expected.name);
      // The lookup with at() throws for an absent name, which fails the test instead of comparing
      // against an empty entry.
      const symbol_info& info = table.symbols().at(expected.name);
      EXPECT_EQ(info.id, id);
      // Ties the enumerator to the row number. For example, mmp is the nineteenth row and must
      // have the value 18.
      EXPECT_EQ(static_cast<int>(expected.builtin), id);
      EXPECT_EQ(table.names()[static_cast<std::size_t>(id)], expected.name);
      EXPECT_EQ(info.assignable, expected.assignable);
      EXPECT_EQ(info.min_args, expected.min_args);
      EXPECT_EQ(info.max_args, expected.max_args);
    }
    // A new table has no self members in either context; they come in only through
    // add_self_member.
    EXPECT_TRUE(table.self_members().empty());
  }
  // The constant is kept apart from the rows, so a built-in added to the vocabulary must raise it
  // as well.
  EXPECT_EQ(game_builtin_count, 41);
}

}  // namespace
}  // namespace corvane::vantrel
