/*
 * Draws a column of entries beside an animated cursor and, once per tick, reports a choice or a
 * cancel or moves the selection. Drawing and stepping clamp the selection by the same rule, so the
 * row under the cursor is the one that confirm acts on.
 */
#include "game/ui/menu_list.hpp"

#include <algorithm>

#include "game/ui/input_taps.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/tile_ref.hpp"

namespace corvane::vantrel {

namespace {

constexpr int cursor_column = 16;
constexpr int list_padding = 2;
// One animation frame of the cursor per 20 ms of wall-clock time.
constexpr unsigned cursor_frame_ms = 20;

// std::clamp needs its low bound not above its high one, so an empty list is answered first. With
// 3 entries, 7 becomes 2 and -1 becomes 0.
int clamped(int selected, std::size_t count) {
  return count == 0 ? 0 : std::clamp(selected, 0, static_cast<int>(count) - 1);
}

}  // namespace

int menu_row_height() {
  static const int height = [] {
    const auto f = get_font("VeraSeBd.ttf", 16);
    return f->ascent() + f->descent();
  }();
  return height;
}

// Looked up on each draw: a reference kept across draws would outlive the
// tile cache, which each SDL guard's end empties.
void draw_menu_cursor(int x, int y) {
  // The frame number grows with the clock and is not wrapped here: at 1000 ms it is 50.
  tile_ref("misc16x16", 1).draw(x, y, static_cast<int>(clock_ms() / cursor_frame_ms), 0, 255);
}

menu_list::menu_list(const std::vector<std::string>& labels, int selected) : selected(selected) {
  for (const std::string& label : labels) add_text(label);
}

// The temporary handle owns the entry before the vector grows, so a failing push_back still
// destroys it.
void menu_list::add(menu_item* item) { items.push_back(boost::shared_ptr<menu_item>(item)); }

void menu_list::add_text(const std::string& label, bool enabled) { add_text(label, {}, enabled); }

void menu_list::add_text(const std::string& label, const boost::function<void()>& on_select, bool enabled) {
  add(new plain_text_menu_item(label, on_select, enabled));
}

int menu_list::width() const {
  int widest = 0;
  for (const auto& item : items) widest = std::max(widest, item->width());
  return widest + cursor_column;
}

int menu_list::height() const { return static_cast<int>(items.size()) * menu_row_height() + list_padding; }

void menu_list::draw(int x, int y) const {
  const int row = menu_row_height();
  // Clamped into a local, as draw is const; step corrects the stored selection.
  const int at = clamped(selected, items.size());
  draw_menu_cursor(x, y + at * row + 1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int index = static_cast<int>(i);
    items[i]->draw(x + cursor_column, y + index * row, std::abs(index - at));
  }
}

int menu_list::step() {
  const int count = static_cast<int>(items.size());
  if (count > 0) {
    selected = clamped(selected, items.size());
    // Comes before cancel and movement: confirm takes the entry selected before this tick's
    // movement, and a choice wins over a cancel in the same tick.
    if (items[selected]->activate()) return 1;
  }
  if (Input::pressed(action_cancel)) return -1;
  if (count == 0) return 0;
  // Adding count first keeps the remainder from going negative: from row 0 of 4, (0 + 4 - 1) % 4 =
  // 3.
  if (cursor_moves(action_up)) selected = (selected + count - 1) % count;
  if (cursor_moves(action_down)) selected = (selected + 1) % count;
  return 0;
}

}  // namespace corvane::vantrel
