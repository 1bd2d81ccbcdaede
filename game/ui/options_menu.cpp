/*
 * Builds the pulldown whose entries open the settings screens. Each has a callback, so choosing
 * one does not end the menu and the runner's result is ignored.
 */
#include "game/ui/options_menu.hpp"

#include "game/ui/display_menu.hpp"
#include "game/ui/input.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/sound_menu.hpp"

namespace corvane::vantrel {

void options_menu() {
  menu_list list;
  list.add(new plain_text_menu_item("Input", [] { Input::configure(); }, true));
  list.add(new plain_text_menu_item("Display", [] { display::config(); }, true));
  list.add(new plain_text_menu_item("Sound", [] { configure_sound(); }, true));
  run_pulldown_menu(list);
}

}  // namespace corvane::vantrel
