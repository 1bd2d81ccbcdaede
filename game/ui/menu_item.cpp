/*
 * Lays out and colours menu entries and decides when the confirm action chooses one. A plain entry
 * keeps the layout made in its constructor, while a dynamic one asks its callbacks and lays its
 * text out again on each draw. Both share simple_menu_item's activate, which checks the entry's
 * own enabled().
 */
#include "game/ui/menu_item.hpp"

#include <cstdint>
#include <utility>

#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"

namespace corvane::vantrel {

namespace {

constexpr int max_label_width = 512;

formatted_text layout_label(const std::string& text) {
  return formatted_text(text, max_label_width, get_font("VeraSeBd.ttf", 16));
}

}  // namespace

int menu_text_colour(bool enabled, int distance) {
  // Indexed by 2 x (not enabled) + (selected).
  static constexpr std::uint32_t colours[4] = {0xffc000ff, 0xffffffff, 0x808080ff, 0xc0c0c0ff};
  // A selected, disabled entry gives 2 * 1 + 1 = 3, the light grey.
  return static_cast<int>(colours[2 * !enabled + (distance == 0)]);
}

bool simple_menu_item::activate() {
  if (!enabled() || !Input::pressed(action_confirm)) return false;
  // Without a callback the choice is reported to the list; with one, false is returned so that the
  // menu runs on.
  if (on_select.empty()) return true;
  on_select();
  return false;
}

plain_text_menu_item::plain_text_menu_item(const std::string& label, boost::function<void()> on_select, bool enabled)
    : simple_menu_item(std::move(on_select)), label(layout_label(label)), is_enabled(enabled) {}

void plain_text_menu_item::draw(int x, int y, int distance) {
  label.draw(x, y, menu_text_colour(enabled(), distance), -1);
}

dynamic_text_menu_item::dynamic_text_menu_item(boost::function<std::string()> text,
                                               boost::function<bool()> enabled_predicate, int width_units,
                                               boost::function<void()> on_select)
    : simple_menu_item(std::move(on_select)),
      text(std::move(text)),
      enabled_predicate(std::move(enabled_predicate)),
      width_units(width_units) {}

void dynamic_text_menu_item::draw(int x, int y, int distance) {
  // Asked before text() runs, so a text callback that changes the state affects the colour only
  // from the next draw.
  const bool now_enabled = enabled();
  layout_label(text()).draw(x, y, menu_text_colour(now_enabled, distance), -1);
}

}  // namespace corvane::vantrel
