/*
 * Fills the shared item grid with the whole item table and lets each activation add to the
 * inventory it was given.
 */
#include "game/actors/free_item_window.hpp"

#include <numeric>
#include <vector>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"

namespace corvane::vantrel {

namespace {

std::vector<int> every_item() {
  std::vector<int> all(static_cast<std::size_t>(item_count()));
  // Items are numbered from 0, so a table of three gives 0, 1, 2.
  std::iota(all.begin(), all.end(), 0);
  return all;
}

}  // namespace

FreeItemCheatMenu::FreeItemCheatMenu(inventory& inv) : BaseInventoryMenu(inv, every_item()) {}

void FreeItemCheatMenu::draw_cell(int x, int y, int item) {
  draw_icon(x, y, item);
  draw_count(x, y, inv.count(item));
}

bool FreeItemCheatMenu::activate(int item) {
  inv.add(item, 1);
  inv.equip_if_free(item);
  return false;
}

void run_free_item_cheat_menu(inventory& inv) { FreeItemCheatMenu(inv).run(); }

// The qualifier is needed: unqualified, the name would find this member, which takes no inventory.
void game_actor_services::run_free_item_cheat_menu() { vantrel::run_free_item_cheat_menu(game_inventory()); }

}  // namespace corvane::vantrel
