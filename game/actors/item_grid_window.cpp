/*
 * Lays out a list of item indices as a grid and moves a cursor over it. While run keeps the window
 * open, step handles closing, then fire, then the cursor keys, and draw shows the result. Derived
 * windows supply is_enabled, draw_cell and activate, and may swap the list through set_list, which
 * also sets the row count that layout and cursor wrapping rely on.
 */
#include "game/actors/item_grid_window.hpp"

#include <algorithm>
#include <utility>

#include "game/actors/item_data.hpp"
#include "game/ui/input_taps.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/text_wrap.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

constexpr int white_text = static_cast<int>(0xffffffffu);  // RRGGBBAA
constexpr quorvellis::color cursor_colour = 0x00ffffff;    // TTRRGGBB
constexpr int glyph_width = 8;
// 63 glyphs of 8 pixels take 504, which with the 4-pixel indent ends at 508 of the window's 512.
constexpr unsigned description_columns = 63;

// Rounds up: 16 entries give 31 / 16 = 1 row, 17 give 32 / 16 = 2, and none gives 0.
int rows_for(int count) { return (count + BaseInventoryMenu::columns - 1) / BaseInventoryMenu::columns; }

}  // namespace

BaseInventoryMenu::BaseInventoryMenu(inventory& inv, std::vector<int> listed) : inv(inv) {
  frame_style = 0;
  set_list(std::move(listed));
}

void BaseInventoryMenu::set_list(std::vector<int> listed, int min_rows) {
  items_ = std::move(listed);
  rows_ = std::max(rows_for(count()), min_rows);
}

// Counts at least one row, so an empty list still leaves 16 cells and the remainders in step never
// divide by zero.
int BaseInventoryMenu::cells() const { return columns * std::max(rows_, 1); }

void BaseInventoryMenu::draw(int x, int y) {
  const int text_top = y + cell_size * rows_;
  for (int i = 0; i < count(); ++i) {
    const int item = items_[static_cast<std::size_t>(i)];
    if (!is_enabled(item)) continue;
    draw_cell(x + cell_size * (i % columns), y + cell_size * (i / columns), item);
    if (i != selected) continue;
    const std::vector<std::string> lines = wrap_text(item_at(item).text, description_columns);
    for (std::size_t j = 0; j < lines.size(); ++j)
      draw_white_text(x + 4, text_top + 12 + 8 * static_cast<int>(j), lines[j]);
  }
  draw_rect(x + cell_size * (selected % columns), y + cell_size * (selected / columns), cell_size, cell_size,
            cursor_colour);
  if (const int money = funds(); money >= 0)
    draw_white_text(x + 4, text_top + 4, "Current funds: " + std::to_string(money));
}

int BaseInventoryMenu::step() {
  ++ticks;
  if (held_or_tapped(action_cancel) || Input::pressed(action_inventory)) return 1;
  // The cursor may stand on an empty cell, which has no entry to read. The cursor keys below work
  // on whatever list and position activate left.
  if (Input::pressed(action_fire) && selected < count()) {
    const int item = items_[static_cast<std::size_t>(selected)];
    if (is_enabled(item) && activate(item)) return 1;
  }
  if (cursor_moves(action_left)) selected = (selected > 0 ? selected : cells()) - 1;
  if (cursor_moves(action_right)) selected = (selected + 1) % cells();
  if (cursor_moves(action_up)) selected = selected < columns ? cells() - columns : selected - columns;
  // Keeps the column while wrapping: with 32 cells, 21 goes to 37 % 32 = 5.
  if (cursor_moves(action_down)) selected = (selected + columns) % cells();
  return 0;
}

// The height passed here comes from the rows at opening: 2 rows give 64 + 40 = 104.
void BaseInventoryMenu::run() { run_pulldown_window(*this, window_width, window_height()); }

void BaseInventoryMenu::draw_icon(int cx, int cy, int item) {
  const tile_ref& icon = item_at(item).appearance;
  // An item may have no picture at all; its cell shows only its numbers.
  if (icon.tileset.empty()) return;
  const Tile* tile = icon.tile();
  if (!tile) return;
  const int w = tile->set().tile_width(), h = tile->set().tile_height();
  tile->draw(cx + (cell_size - w) / 2, cy + (cell_size - h) / 2, ticks, 0, 255);
}

void BaseInventoryMenu::draw_count(int cx, int cy, int n) { draw_white_text(cx + 4, cy + 20, format_string("%3d", n)); }

void BaseInventoryMenu::draw_price(int cx, int cy, int price) {
  const std::string text = "$" + std::to_string(price);
  // "$25" is 24 pixels wide and so starts at cx + 8.
  draw_white_text(cx + cell_size - glyph_width * static_cast<int>(text.size()), cy + 12, text);
}

void BaseInventoryMenu::draw_marker(int cx, int cy, char letter) {
  draw_white_text(cx + 20, cy + 12, std::string(1, letter));
}

void BaseInventoryMenu::draw_white_text(int x, int y, const std::string& text) {
  if (!font_) font_ = get_font("default", 8);
  font_->draw_text(x, y, text, white_text);
}

}  // namespace corvane::vantrel
