/*
 * Trades items for money inside one inventory, where the money is itself an item, so a purchase or
 * sale is a pair of count changes. A run function builds the window with its list of item indices
 * and runs it; the overrides draw the cells and carry out the trades. Counts and funds are read
 * from the inventory at each call, so they follow a trade at once.
 */
#include "game/actors/shop_windows.hpp"

#include <utility>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"
#include "game/ui/text_box.hpp"
#include "game/world/actor_services.hpp"

namespace corvane::vantrel {

namespace {

// The item that is money; std::runtime_error "Illegal item name:
// 'GOLD_COIN'" when the table lacks it, before any window opens.
int gold_coin_index() { return item_index("GOLD_COIN"); }

// Integer division drops the half coin: a value of 15 sells for 7, a value of 1 for 0.
int sale_price(int item) { return item_at(item).value / 2; }

std::vector<int> sellable_items(const inventory& inv) {
  std::vector<int> sellable;
  // A negative value keeps an item out of the list; a value of 0 lets it in at a price of 0.
  for (int item = 0; item < item_count(); ++item)
    if (inv.count(item) != 0 && item_at(item).value >= 0) sellable.push_back(item);
  return sellable;
}

}  // namespace

BuyMenu::BuyMenu(inventory& inv, std::vector<int> wares)
    : BaseInventoryMenu(inv, std::move(wares)), gold(gold_coin_index()) {}

void BuyMenu::draw_cell(int x, int y, int item) {
  draw_icon(x, y, item);
  draw_count(x, y, inv.count(item));
  draw_price(x, y, item_at(item).value);
}

bool BuyMenu::activate(int item) {
  const item_type& type = item_at(item);
  // Tested before the ring rule, so without the money even a ring already carried is turned down
  // with no text box.
  if (type.value > inv.count(gold)) return false;
  if (type.equip_pos == equip_position::ring && inv.count(item) != 0) {
    // A second ring of a kind could never be worn beside the first.
    show_text_box("You already have one and there's no point in buying another.");
    return false;
  }
  inv.add(gold, -type.value);
  inv.add(item, 1);
  inv.equip_if_free(item);
  return false;
}

int BuyMenu::funds() { return inv.count(gold); }

SellMenu::SellMenu(inventory& inv) : BaseInventoryMenu(inv, sellable_items(inv)), gold(gold_coin_index()) {}

void SellMenu::draw_cell(int x, int y, int item) {
  draw_icon(x, y, item);
  if (const int n = inv.count(item); n > 1) draw_count(x, y, n);
  draw_price(x, y, sale_price(item));
}

bool SellMenu::activate(int item) {
  // A count below 0 is a debt: selling it would pay out for ever.
  if (inv.count(item) <= 0) return false;
  inv.add(item, -1);
  inv.add(gold, sale_price(item));
  return false;
}

bool SellMenu::is_enabled(int item) { return inv.count(item) != 0; }

int SellMenu::funds() { return inv.count(gold); }

void run_buy_menu(inventory& inv, const std::vector<std::string>& names) {
  std::vector<int> wares;
  wares.reserve(names.size());
  for (const std::string& name : names) wares.push_back(item_index(name));
  BuyMenu(inv, std::move(wares)).run();
}

bool run_sell_menu(inventory& inv) {
  SellMenu window(inv);
  // The constructor has already picked out the sellable items, so an empty list is known before
  // the window runs.
  if (window.count() == 0) return false;
  window.run();
  return true;
}

void game_actor_services::run_buy_menu(const std::vector<std::string>& item_names) {
  vantrel::run_buy_menu(game_inventory(), item_names);
}

bool game_actor_services::run_sell_menu() { return vantrel::run_sell_menu(game_inventory()); }

}  // namespace corvane::vantrel
