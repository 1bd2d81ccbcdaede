// The end of each tick: the inventory and pause menus, the keys bound to no
// action (help, item hotkeys, the testing menus, the help hint) and the
// question after the player's death.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "game/ui/input.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/options_menu.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/help_screen.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/state_stream.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel::game {

namespace {

constexpr int help_hint_ticks = 128;
// Wide enough for a long variable name and its value.
constexpr int variable_label_units = 20;

// Indexed by the game variable "chapter", which counts from 0.
constexpr std::array<const char*, 7> chapter_numerals{"I", "II", "III", "IV", "V", "VI", "VII"};
constexpr std::array<const char*, 4> difficulty_names{"Easy", "Normal", "Hard", "?"};

struct hotkey {
  int key;
  const char* item;
};
constexpr std::array<hotkey, 6> item_hotkeys{{{'0', "HEALING_POTION"},
                                              {'1', "ICE_MAGIC"},
                                              {'2', "ELECTRICAL_MAGIC"},
                                              {'3', "FIRE_MAGIC"},
                                              {'4', "SHADOW_MAGIC"},
                                              {'9', "MANA_POTION"}}};

const char* item_of_hotkey(int key) {
  for (const hotkey& h : item_hotkeys)
    if (h.key == key) return h.item;
  return nullptr;
}

// The game is saved as the menu opens; "Save and quit" saves again only
// when that failed, and stays in the game, with the menu again, while
// saving fails.
void run_pause_menu() {
  bool saved = save_or_notify(auto_save);
  const menu_list list({"Save and quit", "Settings", "Instructions"}, 0);
  for (;;) {
    switch (run_menu(pause_menu_title(), list)) {
      case 0:
        saved = saved || save_or_explain(auto_save);
        if (!saved) continue;
        end_session();
        break;
      case 1: options_menu(); break;
      case 2: show_help(0); break;
      default: break;
    }
    return;
  }
}

// Every variable by name, its value read anew at each draw; choosing one
// keeps the menu open.
void run_game_variable_menu() {
  menu_list list;
  for (const auto& entry : current().game_variables) {
    const std::string name = entry.first;
    list.add(new dynamic_text_menu_item([name] { return game_variable_label(name); }, [] { return true; },
                                        variable_label_units, [] {}));
  }
  run_pulldown_menu(list);
}

void handle_key(int key) {
  state& s = current();
  if (key == SDLK_F1) {
    show_help(0);
    return;
  }
  if (!s.speech_bubbles.empty()) return;
  if (const char* item = item_of_hotkey(key)) {
    if (s.life != 0) use_item_if_owned(item);
    return;
  }
  if (key == SDLK_F11 || key == SDLK_F12) {
    if (!Input::held(action_up)) return;
    if (key == SDLK_F11)
      run_game_variable_menu();
    else
      actors().run_free_item_cheat_menu();
    return;
  }
  s.help_hint_timer = help_hint_ticks;
}

}  // namespace

std::string pause_menu_title() {
  const int chapter = game_variable("chapter");
  const unsigned difficulty = static_cast<unsigned>(game_variable("difficulty"));
  const char* numeral = chapter >= 0 && chapter < static_cast<int>(chapter_numerals.size())
                            ? chapter_numerals[static_cast<std::size_t>(chapter)]
                            : "?";
  return format_string("Chapter %s - %s", numeral, difficulty_names[std::min(difficulty, 3u)]);
}

std::string game_variable_label(const std::string& name) {
  return format_string("%s = %d", name, game_variable(name));
}

void handle_menus_and_keys() {
  state& s = current();
  if (s.life != 0 && s.speech_bubbles.empty()) {
    if (Input::pressed(action_inventory)) actors().run_inventory_menu();
    if (Input::pressed(action_menu)) run_pause_menu();
  }
  for (int key = Input::pop_event(); key != -1; key = Input::pop_event()) handle_key(key);
  if (s.life == 0 && Input::pressed(action_any)) {
    if (run_pulldown_choice_menu({"Try again", "Quit"}, 0) == 0) {
      restore_snapshot();
    } else if (save_or_explain(auto_save)) {
      end_session();
    }
  }
}

}  // namespace corvane::vantrel::game
