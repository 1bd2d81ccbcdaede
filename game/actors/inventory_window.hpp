// The inventory window: the carried items, where fire uses an item (or puts
// it on or takes it off) and the worn ones carry a letter.
#pragma once

#include "game/actors/item_grid_window.hpp"

namespace corvane::vantrel {

class InventoryMenu final : public BaseInventoryMenu {
 public:
  // The items whose count is not 0, in index order.
  explicit InventoryMenu(inventory& inv);

 protected:
  // Icon; "R" on the first ring, "L" on the second, "E" on any other worn
  // item; the count when above 1.
  void draw_cell(int x, int y, int item) override;
  // Uses the item when its count is above 0; a use that does not close the
  // window rebuilds the list, the cursor going to the first entry at or
  // after the used item, else to the last entry.
  bool activate(int item) override;
  bool is_enabled(int item) override;
};

// The letter a worn item carries: 'R' the first ring, 'L' the second ring,
// 'E' any other; 0 for an item not worn.
char worn_marker(const inventory& inv, int item);

// The window over `inv` until it is closed.
void run_inventory_menu(inventory& inv);

}  // namespace corvane::vantrel
