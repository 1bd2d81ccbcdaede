// A vertical list of menu entries with a selection cursor, moved by the up
// and down actions and confirmed or cancelled by the confirm and cancel
// actions; embedded in menus, story boxes and option windows.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "game/ui/menu_item.hpp"

namespace corvane::vantrel {

class menu_list {
 public:
  menu_list() = default;
  // One enabled text entry per label.
  menu_list(const std::vector<std::string>& labels, int selected);

  // Takes ownership; when the handle cannot be made the entry is destroyed
  // and the exception passes on.
  void add(menu_item* item);
  void add_text(const std::string& label, bool enabled = true);
  void add_text(const std::string& label, const boost::function<void()>& on_select, bool enabled = true);

  // The widest entry plus the cursor column; 16 when empty.
  int width() const;
  // Rows of the font's ascent + descent, plus 2.
  int height() const;
  // The cursor at the left, one pixel below the selected row's top; the
  // entries right of it.
  void draw(int x, int y) const;
  // One tick: 1 when the selected entry reports a choice, -1 on cancel,
  // else 0, after moving the selection (wrapping around; disabled entries
  // are not skipped). A selected index outside the list is clamped first;
  // an empty list activates and moves nothing.
  int step();

  // Copies share the entries.
  int selected = 0;
  std::vector<boost::shared_ptr<menu_item>> items;
};

// The height of one entry's row: computed on first use, then kept.
int menu_row_height();

// The selection cursor, tile 1 of "misc16x16", its top-left corner at
// (x, y), one animation frame per 20 ms.
void draw_menu_cursor(int x, int y);

}  // namespace corvane::vantrel
