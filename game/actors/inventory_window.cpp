/*
 * Lists the items with a non-zero count, draws them with their markers, and turns fire into
 * inventory::use. Because a use can change counts through scripts, the list is rebuilt after each
 * one that keeps the window open, and the cursor is placed anew.
 */
#include "game/actors/inventory_window.hpp"

#include <algorithm>
#include <vector>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"

namespace corvane::vantrel {

namespace {

std::vector<int> carried_items(const inventory& inv) {
  std::vector<int> carried;
  for (int item = 0; item < item_count(); ++item)
    if (inv.count(item) != 0) carried.push_back(item);
  return carried;
}

}  // namespace

InventoryMenu::InventoryMenu(inventory& inv) : BaseInventoryMenu(inv, carried_items(inv)) {}

char worn_marker(const inventory& inv, int item) {
  if (!inv.equipped(item)) return 0;
  if (item == inv.equipped_index(equip_position::ring)) return 'R';
  if (item == inv.equipped_index(equip_position::second_ring)) return 'L';
  return 'E';
}

void InventoryMenu::draw_cell(int x, int y, int item) {
  draw_icon(x, y, item);
  if (const char marker = worn_marker(inv, item)) draw_marker(x, y, marker);
  if (const int n = inv.count(item); n > 1) draw_count(x, y, n);
}

bool InventoryMenu::activate(int item) {
  // A count below 0 is a debt, nothing to use.
  if (inv.count(item) <= 0) return false;
  if (inv.use(item)) return true;
  // The list is in index order; the used item was under the cursor.
  set_list(carried_items(inv), 1);
  // With 2, 5 and 9 listed, using up 5 leaves 2 and 9 and puts the cursor on 9, in cell 1. Using
  // up 9 instead finds nothing later and falls back to 5; an emptied list gives cell 0.
  const auto next = std::lower_bound(items().begin(), items().end(), item);
  if (next != items().end())
    selected = static_cast<int>(next - items().begin());
  else
    selected = std::max(count() - 1, 0);
  return false;
}

bool InventoryMenu::is_enabled(int item) { return inv.count(item) != 0; }

void run_inventory_menu(inventory& inv) { InventoryMenu(inv).run(); }

void game_actor_services::run_inventory_menu() { vantrel::run_inventory_menu(game_inventory()); }

}  // namespace corvane::vantrel
