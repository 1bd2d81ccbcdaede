/*
 * Turns script calls, which arrive as a vector of values, into calls on the actors() services. The
 * creations share one path: the object budget is checked, the service builds the object, and only
 * then is it added to the world and returned to the script. The inventory functions turn the item
 * name in argument 0 into an index first, so an unknown name throws before the inventory is
 * touched.
 */
#include "game/world/actor_builtins.hpp"

#include "game/script/script_arguments.hpp"
#include "game/ui/tile_ref.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/entity.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel::builtins {

namespace {

// A level at the object budget refuses before anything is built: a
// refused monster's init would run for nothing.
template <typename Make>
value added_to_world(Make&& make) {
  game::check_object_budget(game::object_list().size());
  // Added only once make has returned, so a throw while the object is being built puts no
  // unfinished object in the world.
  const object_ptr obj = make();
  game::add_object(obj);
  return obj;
}

// The null value when the call gave no argument i.
value optional_argument(const std::vector<value>& args, std::size_t i) { return i < args.size() ? args[i] : value(); }

int item_argument(const std::vector<value>& args) { return item_index(text_argument(args, 0)); }

}  // namespace

value create_monster(const std::vector<value>& args) {
  return added_to_world([&] {
    return actors().create_monster(int_argument(args, 0), int_argument(args, 1), text_argument(args, 2),
                                   optional_argument(args, 3));
  });
}

value create_monster_with_id(const std::vector<value>& args) {
  return added_to_world([&] {
    return actors().create_monster_with_id(int_argument(args, 0), int_argument(args, 1), int_argument(args, 2),
                                           text_argument(args, 3), optional_argument(args, 4));
  });
}

value create_corpse(const std::vector<value>& args) {
  // Read outside the lambda, so before the budget check; the other creations read theirs after it.
  // flag_id is third in the script's order but last in the service's.
  const int x = int_argument(args, 0), y = int_argument(args, 1), flag_id = int_argument(args, 2);
  const int dx = int_argument(args, 3), dy = int_argument(args, 4);
  const tile_ref appearance(text_argument(args, 5), int_argument(args, 6), 0);
  return added_to_world([&] { return actors().create_corpse(x, y, dx, dy, appearance, flag_id); });
}

value create_item(const std::vector<value>& args) {
  return added_to_world([&] {
    const int flag_id = int_argument(args, 2);
    const object_ptr item =
        actors().create_item(int_argument(args, 0), int_argument(args, 1), flag_id, text_argument(args, 3),
                             int_argument_or(args, 4, 1), int_argument_or(args, 5, 0), int_argument_or(args, 6, 0));
    // The script's id holds, whatever the item made of it.
    static_cast<entity&>(*item).set_flag_id(flag_id);
    return item;
  });
}

value player_has(const std::vector<value>& args) { return actors().inventory_count(item_argument(args)); }

void player_receive(const std::vector<value>& args) {
  const int item = item_argument(args);
  const int count = int_argument_or(args, 1, 1);
  actors().inventory_add(item, count);
  // A total equal to the count just added means none were held before: 0 held plus 3 gives 3 and
  // equips, 2 held plus 3 gives 5 and does not. Without count >= 1, adding 0 of an item not held
  // would match as 0 == 0.
  if (count >= 1 && actors().inventory_count(item) == count) actors().equip_item_if_free(item);
}

void player_equip(const std::vector<value>& args) { actors().equip_item(item_argument(args)); }

value player_has_equipped(const std::vector<value>& args) {
  return actors().item_equipped(item_argument(args)) ? 1 : 0;
}

void player_unequip(const std::vector<value>& args) {
  const int item = item_argument(args);
  // unequip_item also runs the item's "unequip" script, which must not happen for an item that is
  // not worn.
  if (actors().item_equipped(item)) actors().unequip_item(item);
}

void buy_menu(const std::vector<value>& args) { actors().run_buy_menu(menu_entries_from(args, 0)); }

value sell_menu() { return actors().run_sell_menu() ? 1 : 0; }

}  // namespace corvane::vantrel::builtins
