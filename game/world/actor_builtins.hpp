// The game's built-ins that reach the actors and items (through
// actor_services): creations, which add what they make to the world and
// return it, the inventory and the shop windows. Item names the item table
// lacks throw std::runtime_error "Illegal item name: '<name>'".
#pragma once

#include <vector>

#include "game/script/value.hpp"

namespace corvane::vantrel::builtins {

// (x, y, type[, arg]): no flag id; arg defaults to the null value.
value create_monster(const std::vector<value>& args);
// (x, y, flag_id, type[, arg]).
value create_monster_with_id(const std::vector<value>& args);
// (x, y, flag_id, dx, dy, tileset, index).
value create_corpse(const std::vector<value>& args);
// (x, y, flag_id, item[, count = 1[, dx = 0[, dy = 0]]]).
value create_item(const std::vector<value>& args);

// (item) -> the count held.
value player_has(const std::vector<value>& args);
// (item[, count = 1]): adds; an item held for the first time is equipped
// when its position is free.
void player_receive(const std::vector<value>& args);
void player_equip(const std::vector<value>& args);
// (item) -> 1 when equipped, else 0.
value player_has_equipped(const std::vector<value>& args);
// (item): unequips only an equipped item.
void player_unequip(const std::vector<value>& args);

// (item...): the shop for those items, in that order.
void buy_menu(const std::vector<value>& args);
// The selling window's answer as 1 or 0.
value sell_menu();

}  // namespace corvane::vantrel::builtins
