// Answers the menus a screen opens, in the order they open, with scripted
// keys, and keeps what each menu showed.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "game/ui/config_menu_item.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/menu_item.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel::testing {

// The text an entry shows: a fixed label's lines joined with "\n", a
// dynamic label as it would be drawn now, an option's label, "?" for any
// other entry.
inline std::string menu_item_label(menu_item& item) {
  if (auto* plain = dynamic_cast<plain_text_menu_item*>(&item)) {
    std::string text;
    for (const formatted_text::line& l : plain->label.lines()) {
      if (!text.empty()) text += '\n';
      for (const formatted_text::run& r : l) text += r.text;
    }
    return text;
  }
  if (auto* dynamic = dynamic_cast<dynamic_text_menu_item*>(&item)) return dynamic->text();
  if (auto* option = dynamic_cast<config_menu_item*>(&item)) return option->label;
  return "?";
}

class menu_answers {
 public:
  // A pulldown slides in for up to about 30 ticks before it takes keys.
  static constexpr int settle_ticks = 60;

  explicit menu_answers(scripted_events& events) {
    seams::menu_hook = [this, &events](const std::string& title, const menu_list& list) {
      shown menu{title, {}, {}, list.selected};
      for (const auto& item : list.items) {
        menu.labels.push_back(menu_item_label(*item));
        menu.enabled.push_back(item->enabled());
      }
      menus.push_back(menu);
      if (answers.empty()) return;
      int tick = events.update_now() + settle_ticks;
      for (int key : answers.front()) {
        events.at[tick].push_back(key_down(key));
        events.at[tick + 1].push_back(key_up(key));
        tick += 4;
      }
      answers.erase(answers.begin());
    };
  }
  menu_answers(const menu_answers&) = delete;
  menu_answers& operator=(const menu_answers&) = delete;
  ~menu_answers() { seams::menu_hook = nullptr; }

  struct shown {
    std::string title;
    std::vector<std::string> labels;
    std::vector<bool> enabled;
    int selected;  // the entry the menu opens on
  };
  // The keys for each menu to come; a menu without answer gets no keys.
  std::vector<std::vector<int>> answers;
  std::vector<shown> menus;
};

// The keys that choose entry i of a menu opened on entry 0, or cancel it.
inline std::vector<int> choose_entry(int i) {
  std::vector<int> keys(static_cast<std::size_t>(i), SDLK_DOWN);
  keys.push_back(SDLK_RETURN);
  return keys;
}
inline std::vector<int> cancel_menu() { return {SDLK_ESCAPE}; }

}  // namespace corvane::vantrel::testing
