/*
 * Carries out what a running script asks of the game. The constructor takes the object and the
 * value the run starts with and binds the current game's variable table; after that, requests come
 * in as a numeric id or as the name of a global. call_function turns an id into a call on the game
 * state, the screens or the actor built-ins and hands the result back as a value, with 0 where
 * there is nothing to tell. Globals are reached by name or, without a repeated look-up, through a
 * remembered place. Apart from arg, what a script assigns lives in the game, not in this context.
 */
#include "game/world/generic_execution_context.hpp"

#include "game/script/game_symbols.hpp"
#include "game/script/list_object.hpp"
#include "game/script/script_arguments.hpp"
#include "game/script/scripting_error.hpp"
#include "game/world/actor_builtins.hpp"
#include "game/world/builtin_arithmetic.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/play_cutscene.hpp"
#include "game/world/screen_builtins.hpp"
#include "util/log_format.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

constexpr int default_overlay_ticks = 100;

// The list gets its own vector of values built from the handles, so objects added to the game
// later do not show up in a list a script already holds.
value new_list(const std::vector<object_ptr>& objects) {
  return object_ptr(new list_object(std::vector<value>(objects.begin(), objects.end())));
}

// With no current level the answer is false, so the flags are never read through a null pointer.
bool current_level_is_overland() {
  const boost::shared_ptr<Level> level = game::current_level();
  return level && (level->flags & Level::overland) != 0;
}

// Life and mana are filled up before the snapshot is asked for, so even one taken at once would
// hold the full values.
void save_game_state() {
  game::state& s = game::current();
  s.life = s.max_life;
  s.mana = s.max_mana;
  game::request_snapshot();
}

// Any plain name is stored, a map without a minimap too (it draws nothing);
// one that could name a file outside the minimaps' folder is refused.
void set_room(const std::vector<value>& args) {
  // Both arguments are read before anything is changed, so a call with too few of them leaves the
  // minimap as it was.
  const std::string name = text_argument(args, 0);
  const int room = int_argument(args, 1);
  if (!name.empty() && !is_plain_name(name)) throw scripting_error(refused_name_message("Minimap", name));
  game::current().minimap.set_room(name, room);
}

}  // namespace

// In the initialiser the inner arg is the parameter, the outer one the member. self belongs to the
// base class, so it can only be assigned in the body.
GenericExecutionContext::GenericExecutionContext(object_ptr self_, value arg)
    : arg(std::move(arg)), variables(game::current().game_variables) {
  self = std::move(self_);
}

// The stored value is also the result, so an assignment can be used inside a larger expression.
value GenericExecutionContext::set_variable(int id, value v) {
  switch (static_cast<game_builtin>(id)) {
    case game_builtin::arg:
      arg = std::move(v);
      return arg;
    case game_builtin::mmp:
      // Only the maximum is written; the current mana keeps its value, and mhp treats life the
      // same way.
      return game::current().max_mana = v.to_int();
    case game_builtin::mhp:
      return game::current().max_life = v.to_int();
    default:
      // Ids that call_function answers but that cannot be assigned, such as player, end here too.
      error_log("Invalid variable id.");
      return 0;
  }
}

// The switch has no default, so a compiler that checks enum switches can warn when a new built-in
// has no case.
value GenericExecutionContext::call_function(int id, const std::vector<value>& args) {
  switch (static_cast<game_builtin>(id)) {
    case game_builtin::arg:
      return arg;
    case game_builtin::rand:
      return static_cast<int>(game::random(static_cast<unsigned>(int_argument(args, 0))));
    case game_builtin::abs:
      return wrapping_abs(int_argument(args, 0));
    case game_builtin::player_has:
      return builtins::player_has(args);
    case game_builtin::set_flag:
      game::set_level_flag(int_argument(args, 0), true);
      return 0;
    case game_builtin::create_monster:
      return builtins::create_monster(args);
    case game_builtin::story_box:
      builtins::story_box(args);
      return 0;
    case game_builtin::player_receive:
      builtins::player_receive(args);
      return 0;
    case game_builtin::player_equip:
      builtins::player_equip(args);
      return 0;
    case game_builtin::enter_level:
      game::set_pending_level(text_argument(args, 0), int_argument(args, 1));
      return 0;
    case game_builtin::min:
      return least_argument(args);
    case game_builtin::max:
      return greatest_argument(args);
    case game_builtin::clear_level_flags: {
      // The level name may be left out; args.empty() is tested first because text_argument throws
      // for a missing argument.
      std::string level = args.empty() ? std::string() : text_argument(args, 0);
      game::clear_level_flags(level);
      return 0;
    }
    case game_builtin::div_round:
      return rounded_divide(int_argument(args, 0), int_argument(args, 1));
    case game_builtin::save_game_state:
      save_game_state();
      return 0;
    case game_builtin::story_box_menu:
      return builtins::story_box_menu(args);
    case game_builtin::play_cutscene:
      play_cutscene(text_argument(args, 0), false);
      return 0;
    case game_builtin::end_game:
      builtins::end_game();
      return 0;
    case game_builtin::mmp:
      return game::current().max_mana;
    case game_builtin::mhp:
      return game::current().max_life;
    case game_builtin::create_corpse:
      return builtins::create_corpse(args);
    case game_builtin::create_monster_with_id:
      return builtins::create_monster_with_id(args);
    case game_builtin::create_item:
      return builtins::create_item(args);
    case game_builtin::player: {
      const object_ptr p = game::player();
      // A missing player reaches the script as the number 0, not as a null object. Both branches
      // are wrapped in value because a handle and an int have no common type.
      return p ? value(p) : value(0);
    }
    case game_builtin::player_has_equipped:
      return builtins::player_has_equipped(args);
    case game_builtin::open_door:
      game::open_door(int_argument(args, 0));
      return 0;
    // The overland creators are named so that scripts naming them compile;
    // this host makes nothing for them.
    case game_builtin::create_transfer_point:
    case game_builtin::create_boat:
    case game_builtin::create_dragon:
    case game_builtin::create_flying_transfer_point:
      return 0;
    case game_builtin::pow:
      return wrapping_power(int_argument(args, 0), int_argument(args, 1));
    case game_builtin::game_frame:
      return game::frame_counter();
    case game_builtin::is_current_level_overland:
      return current_level_is_overland() ? 1 : 0;
    case game_builtin::get_objects_in:
      return new_list(game::objects_in_pixel_rect(int_argument(args, 0), int_argument(args, 1),
                                                  int_argument(args, 2), int_argument(args, 3)));
    case game_builtin::get_objects:
      return new_list(game::all_objects());
    case game_builtin::set_overlay_text:
      game::set_overlay_text(text_argument(args, 0), int_argument_or(args, 1, default_overlay_ticks));
      return 0;
    case game_builtin::set_room:
      set_room(args);
      return 0;
    case game_builtin::buy_menu:
      builtins::buy_menu(args);
      return 0;
    case game_builtin::sell_menu:
      return builtins::sell_menu();
    case game_builtin::player_unequip:
      builtins::player_unequip(args);
      return 0;
    case game_builtin::log:
      builtins::log_line(args);
      return 0;
  }
  // Each case above returns, so only an id without a case gets here.
  error_log("Invalid id.");
  return 0;
}

value GenericExecutionContext::get_global(const std::string& name) { return game::game_variable(name); }

value GenericExecutionContext::set_global(const std::string& name, value v) {
  return game::game_variable(name) = v.to_int();
}

// at_place compares the stamp in place with the table's. If they differ, it looks the name up,
// which makes a missing variable with 0, and stores the new stamp and address; the next read under
// that stamp skips the look-up. Adding other names needs no new stamp, since std::map entries stay
// where they are on insertion.
value GenericExecutionContext::read_global(const std::string& name, global_place& place) {
  return variables.at_place(name, place);
}

// The right side of an assignment is evaluated first, so a conversion that throws leaves both the
// table and place untouched.
value GenericExecutionContext::write_global(const std::string& name, value v, global_place& place) {
  return variables.at_place(name, place) = v.to_int();
}

}  // namespace corvane::vantrel
