// The item table: every kind of item the game knows, read from "items.txt"
// on first use and kept for the run. Everything else names an item kind by
// its index in the table (definition order, from 0); names become indices
// only through item_index (game/world/actor_services.hpp), which throws
// std::runtime_error "Illegal item name: '<name>'" for a name the table
// lacks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/script/code_block.hpp"
#include "game/ui/tile_ref.hpp"

namespace corvane::vantrel {

// Where an item is worn. second_ring belongs to no item: it names the
// inventory's second ring position, which holds a second ring item.
namespace equip_position {
inline constexpr int none = -1;
inline constexpr int spell = 0;
inline constexpr int medallion = 1;
inline constexpr int ring = 2;
inline constexpr int second_ring = 3;
inline constexpr int neck = 4;
}  // namespace equip_position

struct item_type {
  std::string name;
  // The icon in the windows and the HUD, and the sprite of a pickup.
  tile_ref appearance;
  // The description under the grid of the inventory and shop windows.
  std::string text;
  // The price in gold coins; a negative one keeps the item out of the sell
  // window.
  int value = -1;
  int equip_pos = equip_position::none;
  // Scripts of the events "use", "equip" and "unequip"; a default block
  // holds none.
  code_block on_use;
  code_block on_equip;
  code_block on_unequip;
};

// The items a text in the form of "items.txt" defines, in definition
// order, each name once. Every bad statement is logged at level 4 and
// skipped; loading goes on.
std::vector<item_type> parse_item_data(const std::string& text);

// The table is read on the first call of any of these; when reading fails
// (a missing "items.txt" among others) the failure passes out, nothing is
// kept and the next call reads the file again.

// The index of the named item, empty when the table lacks it.
std::optional<int> find_item_index(const std::string& name);
int item_count();
// std::out_of_range for an index outside the table.
const item_type& item_at(int index);
// A copy of the named item's icon (its tile, once looked up, shared).
tile_ref item_appearance(const std::string& name);
// The icon at pixel (x, y), frame number taken modulo the tile's frames,
// alpha 255.
void draw_item_icon(int x, int y, int item, int frame);

}  // namespace corvane::vantrel
