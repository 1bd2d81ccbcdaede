// The shop windows: buying the shop's items for gold coins, and selling
// carried items back at half their value. Both show the heroine's money.
// Their lists stay as opened: an item sold out keeps its place, blank.
#pragma once

#include <string>
#include <vector>

#include "game/actors/item_grid_window.hpp"

namespace corvane::vantrel {

class BuyMenu final : public BaseInventoryMenu {
 public:
  // The items in the given order.
  BuyMenu(inventory& inv, std::vector<int> wares);

 protected:
  // Icon, the count carried (also 0) and the price, the item's value.
  void draw_cell(int x, int y, int item) override;
  // Pays the price and adds the item, putting it on when its position is
  // free. Nothing without the money; a ring already carried is refused
  // after a text box saying so.
  bool activate(int item) override;
  bool is_enabled(int) override { return true; }
  int funds() override;

 private:
  const int gold;
};

class SellMenu final : public BaseInventoryMenu {
 public:
  // The items carried whose value is at least 0, in index order.
  explicit SellMenu(inventory& inv);

 protected:
  // Icon, the count when above 1 and the price, half the value.
  void draw_cell(int x, int y, int item) override;
  // One less of the item (taken off first when worn), value / 2 gold
  // coins more; only while its count is above 0.
  bool activate(int item) override;
  bool is_enabled(int item) override;
  int funds() override;

 private:
  const int gold;
};

// The buy window for the named items, until it is closed; opened also for
// no names. Every name is looked up first: std::runtime_error "Illegal
// item name: '<name>'" for one the item table lacks, with no window.
void run_buy_menu(inventory& inv, const std::vector<std::string>& names);
// The sell window until it is closed; false at once, with no window, when
// nothing carried can be sold.
bool run_sell_menu(inventory& inv);

}  // namespace corvane::vantrel
