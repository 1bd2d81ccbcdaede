// Menus: a title over a menu list in a window, centred or pulled down. Each
// runner works on a copy of the list (the caller's selection stays) and
// returns the chosen index from 0, or -1 when the menu was cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/ui/menu_list.hpp"

namespace corvane::vantrel {

class WindowInteraction;

int run_menu(const std::string& title, const menu_list& list);
// Opens on entry `selected`.
int run_choice_menu(const std::string& title, const std::vector<std::string>& labels, int selected);
// Without a title: the entries start at the window's top.
int run_pulldown_menu(const menu_list& list);
int run_pulldown_choice_menu(const std::vector<std::string>& labels, int selected);

namespace seams {
// Tests only: sees each menu as it opens, with its title ("" for a
// pulldown) and the runner's copy of the list.
extern std::function<void(const std::string& title, const menu_list& list)> menu_hook;
// Tests only: the list a menu's window shows (the sound switches' too),
// null for any other window.
const menu_list* menu_list_of(const WindowInteraction& content);
}  // namespace seams

}  // namespace corvane::vantrel
