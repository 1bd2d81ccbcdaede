// The testing aid of the game: every item of the table in one window, one
// more of the item under the cursor on each fire.
#pragma once

#include "game/actors/item_grid_window.hpp"

namespace corvane::vantrel {

class FreeItemCheatMenu final : public BaseInventoryMenu {
 public:
  explicit FreeItemCheatMenu(inventory& inv);

 protected:
  // Icon and the count carried (also 0).
  void draw_cell(int x, int y, int item) override;
  // One more of the item, put on when its position is free.
  bool activate(int item) override;
  bool is_enabled(int) override { return true; }
};

// The window over `inv` until it is closed.
void run_free_item_cheat_menu(inventory& inv);

}  // namespace corvane::vantrel
