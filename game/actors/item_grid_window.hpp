// The window base of the inventory and shop windows: a list of items shown
// as a grid of 32 x 32 cells, 16 to a row, with a cursor that wraps over the
// whole grid (empty cells included), the description of the item under the
// cursor beneath the grid and, where the window has one, the money line.
// Each kind says how a cell looks, which entries are shown and what fire
// on one does.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/ui/font.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

class inventory;

class BaseInventoryMenu : public WindowInteraction {
 public:
  static constexpr int columns = 16;
  static constexpr int cell_size = 32;
  static constexpr int window_width = columns * cell_size;
  // Below the grid: the money line and the description.
  static constexpr int text_area_height = 40;

  // Lists `listed` (item indices of the table), cursor on cell 0.
  BaseInventoryMenu(inventory& inv, std::vector<int> listed);

  // The grid, the description of the entry under the cursor when it is
  // shown, the cursor, then the money line when funds() is 0 or more.
  void draw(int x, int y) override;
  // 1 (close) on cancel held or inventory pressed; then fire on a shown
  // entry activates it (1 when activate says so); then the four cursor
  // keys, each with its axis and auto-repeat.
  int step() override;

  // Pulled down over the screen beneath, 512 x (32 x rows + 40); returns
  // once closed.
  void run();

  const std::vector<int>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  // ceil(count / 16) when listed; 0 for an empty list.
  int rows() const { return rows_; }
  int window_height() const { return cell_size * rows_ + text_area_height; }

  // The cell under the cursor, 0 to 16 x max(rows, 1) - 1; cells at or past
  // count() are empty.
  int selected = 0;
  // Steps since the window opened; the frame number of the icons.
  int ticks = 0;

 protected:
  virtual void draw_cell(int x, int y, int item) = 0;
  // True closes the window.
  virtual bool activate(int item) = 0;
  // Only enabled entries are drawn and can be activated.
  virtual bool is_enabled(int item) = 0;
  // The heroine's money, or -1 for no money line.
  virtual int funds() { return -1; }

  // A new list; rows = ceil(count / 16), at least min_rows. The cursor
  // stays.
  void set_list(std::vector<int> listed, int min_rows = 0);

  // Pieces of a cell at (cx, cy), in the 8-pixel font in white.
  // The item's icon centred in the cell, at frame `ticks`.
  void draw_icon(int cx, int cy, int item);
  // Right-aligned in three characters (longer numbers whole).
  void draw_count(int cx, int cy, int n);
  // "$" and the number, ending at the cell's right edge.
  void draw_price(int cx, int cy, int price);
  // One letter in the cell's lower right.
  void draw_marker(int cx, int cy, char letter);
  void draw_white_text(int x, int y, const std::string& text);

  inventory& inv;

 private:
  // The largest cell index plus one: the grid is never taken as empty.
  int cells() const;

  std::vector<int> items_;
  int rows_ = 0;
  // Looked up on first use and kept.
  boost::shared_ptr<font> font_;
};

}  // namespace corvane::vantrel
