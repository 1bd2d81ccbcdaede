/*
 * Wraps a menu_list under a title as the content of a window and turns the window's result into an
 * entry index. The public runners end in run, which builds the content, shows it to the hook and
 * hands it to the centred or the pulldown window runner. While the window runs, choices count from
 * 1, because a step result of 0 means carry on; run takes the shift back at the end.
 */
#include "game/ui/menu.hpp"

#include <algorithm>

#include "game/ui/font_cache.hpp"
#include "game/ui/sound_menu.hpp"
#include "game/ui/window.hpp"

namespace corvane::vantrel {

namespace seams {
std::function<void(const std::string& title, const menu_list& list)> menu_hook;
}  // namespace seams

namespace {

constexpr int max_title_width = 512;
constexpr int title_colour = static_cast<int>(0xffc000ffu);

class MenuInteraction : public WindowInteraction {
 public:
  // The title member is declared before width and height, so it is laid out by the time they
  // measure it. The parameter hides it, hence this->title.
  MenuInteraction(const std::string& title, const menu_list& list)
      : title(title, max_title_width, get_font("VeraSeBd.ttf", 16)),
        list(list),
        width(std::max(this->title.width(), list.width())),
        height(list.height() + this->title.height()) {}

  void draw(int x, int y) override {
    title.draw(x, y, title_colour, -1);
    list.draw(x, y + title.height());
  }

  // The selected entry plus 1 for a choice of an enabled entry; a disabled
  // one keeps the menu open.
  int step() override {
    const int r = list.step();
    if (r == -1) return -1;
    // list.step has clamped the selection before it reports a choice, so at() finds an entry.
    // Entry 2 ends the run as 3.
    if (r == 1) return list.items.at(list.selected)->enabled() ? list.selected + 1 : 0;
    return 0;
  }

  const formatted_text title;
  menu_list list;
  const int width, height;
};

int run(const std::string& title, const menu_list& list, window_runner runner) {
  MenuInteraction menu(title, list);
  if (seams::menu_hook) seams::menu_hook(title, menu.list);
  const int r = runner(menu, menu.width, menu.height);
  // Entry 0 arrives as 1 and leaves as 0; a cancel's -1 passes unchanged.
  return r > 0 ? r - 1 : r;
}

}  // namespace

namespace seams {
const menu_list* menu_list_of(const WindowInteraction& content) {
  if (const auto* menu = dynamic_cast<const MenuInteraction*>(&content)) return &menu->list;
  if (const auto* switches = dynamic_cast<const ConfigMenuInteraction*>(&content)) return &switches->list;
  return nullptr;
}
}  // namespace seams

int run_menu(const std::string& title, const menu_list& list) { return run(title, list, run_window); }

int run_choice_menu(const std::string& title, const std::vector<std::string>& labels, int selected) {
  menu_list list(labels, 0);
  // An index outside the labels is tolerated: the list clamps it when drawing and stepping.
  list.selected = selected;
  return run_menu(title, list);
}

int run_pulldown_menu(const menu_list& list) { return run("", list, run_pulldown_window); }

int run_pulldown_choice_menu(const std::vector<std::string>& labels, int selected) {
  menu_list list(labels, 0);
  list.selected = selected;
  return run_pulldown_menu(list);
}

}  // namespace corvane::vantrel
