// What the play-through looks at in the running program: the screen on top
// of the interaction stack, the menu taking input, the heroine, the room's
// monsters and pickups, and the inventory; and the state it records.
#pragma once

#include <string>
#include <vector>

namespace corvane::vantrel {
class Player;
class Monster;
class InventoryObject;
class menu_list;
class BaseInventoryMenu;
class KeyboardSetupInteraction;
class HelpInteraction;
}  // namespace corvane::vantrel

namespace corvane::vantrel::testing {

bool title_screen_on_top();
// The game's own screen on top: no menu or window over it.
bool game_on_top();
bool save_name_window_taking_input();
bool cutscene_on_top();
// Any window over the game once it takes input.
bool window_taking_input_now();
// The inventory or shop window on top once it takes input; null while none
// does.
const BaseInventoryMenu* item_window_taking_input();
// The item under its cursor; "" on an empty cell.
std::string item_under_cursor(const BaseInventoryMenu& window);
// The menu on top, once it takes input (a story box's choices and the
// sound switches too); null while none does.
const menu_list* menu_taking_input();
std::vector<std::string> menu_labels(const menu_list& list);
// A menu takes input and its first entry reads `label`.
bool menu_starting_with(const std::string& label);
// The text of the text box or story box menu on top once it takes input,
// its lines joined with "\n" (a story box menu's only once its choices
// show); empty while none does.
std::string box_text_taking_input();
std::string selected_label(const menu_list& list);
// The keyboard set-up window once it takes input, and the help screen on
// top; null while none is.
const KeyboardSetupInteraction* keyboard_setup_taking_input();
const HelpInteraction* help_on_top();

// Null outside a game.
Player* heroine();
// On the ground, not moving, in her standing pose.
bool heroine_standing();

// The monsters and pickups of the room, alive, in list order.
std::vector<Monster*> monsters();
std::vector<InventoryObject*> pickups(const std::string& item);
// How many the inventory holds, and whether one is worn.
int items_held(const std::string& item);
bool item_worn(const std::string& item);
// The type names of the missiles in the room.
std::vector<std::string> missiles_in_room();

// Lines to compare between a save and its load: the heroine's position and
// facing, her life and mana, the inventory (name, count, worn), and every
// monster (type, position, hp, state, status kind and ticks).
std::vector<std::string> game_record();

}  // namespace corvane::vantrel::testing
