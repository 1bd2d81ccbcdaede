// The vocabulary every game script is compiled against. The ids are the
// positions in this list: the game's execution context dispatches on them,
// so the order is fixed.
#include "game/script/game_symbols.hpp"

#include <iterator>

#include "game/script/symbol_table.hpp"

namespace corvane::vantrel {

namespace {

// A script-visible built-in without its id, which follows from where the entry stands in the
// array.
struct game_symbol {
  const char* name;
  bool assignable;
  // Both bounds count as allowed: create_monster with 3 and 4 takes three or four arguments, and
  // equal bounds fix the count.
  int min_args;
  int max_args;
};

// Each position must equal the game_builtin value of the same name: create_monster is sixth here
// and 5 there. Inserting or removing an entry anywhere but at the end shifts the id of every later
// one.
constexpr game_symbol game_symbols[] = {
    {"arg", true, 0, 0},
    {"rand", false, 1, 1},
    {"abs", false, 1, 1},
    {"player_has", false, 1, 1},
    {"set_flag", false, 1, 1},
    {"create_monster", false, 3, 4},
    {"story_box", false, 2, 4},
    {"player_receive", false, 1, 2},
    {"player_equip", false, 1, 1},
    {"enter_level", false, 2, 2},
    {"min", false, 2, 1000},
    {"max", false, 2, 1000},
    {"clear_level_flags", false, 0, 1},
    {"div_round", false, 2, 2},
    {"save_game_state", false, 0, 0},
    {"story_box_menu", false, 3, 1000},
    {"play_cutscene", false, 1, 1},
    {"end_game", false, 0, 0},
    {"mmp", true, 0, 0},
    {"mhp", true, 0, 0},
    {"create_corpse", false, 7, 7},
    {"create_monster_with_id", false, 4, 5},
    {"create_item", false, 4, 7},
    {"player", false, 0, 0},
    {"player_has_equipped", false, 1, 1},
    {"open_door", false, 1, 1},
    {"create_transfer_point", false, 5, 11},
    {"create_boat", false, 2, 2},
    {"create_dragon", false, 2, 2},
    {"pow", false, 2, 2},
    {"game_frame", false, 0, 0},
    {"is_current_level_overland", false, 0, 0},
    {"get_objects_in", false, 4, 4},
    {"get_objects", false, 0, 0},
    {"create_flying_transfer_point", false, 5, 11},
    {"set_overlay_text", false, 1, 2},
    {"set_room", false, 2, 2},
    {"buy_menu", false, 1, 1000},
    {"sell_menu", false, 0, 0},
    {"player_unequip", false, 1, 1},
    {"log", false, 1, 1000},
};
// Compares the counts only, so two swapped entries still compile; check the order against
// game_builtin by hand.
static_assert(std::size(game_symbols) == game_builtin_count);

}  // namespace

// Starting from the empty table lets the first entry, arg, get id 0.
symbol_table::symbol_table(bool object_context) : symbol_table(empty_symbol_table, object_context) {
  // Adds in array order, since the ids follow it.
  for (const game_symbol& s : game_symbols) add(s.name, s.assignable, s.min_args, s.max_args);
}

}  // namespace corvane::vantrel
