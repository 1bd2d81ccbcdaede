/*
 * Answers the script's questions by looking at the game's live state on each call, keeping nothing
 * between calls. Questions about screens start from the back of interaction_stack and narrow it
 * down by dynamic type, some of them only once that window takes input. Questions about the room
 * walk game::all_objects() the same way. The pointers returned are borrowed from the game, so a
 * step asks again each tick instead of holding one. game_record gathers the answers into text
 * lines.
 */
#include "game_watch.hpp"

#include <optional>

#include "game/actors/inventory.hpp"
#include "game/actors/inventory_object.hpp"
#include "game/actors/item_data.hpp"
#include "game/actors/item_grid_window.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/player.hpp"
#include "game/ui/input_setup.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/window.hpp"
#include "game/world/cutscene_interaction.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/help_screen.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/save_name_interaction.hpp"
#include "game/world/title_screen.hpp"
#include "support/menu_answers.hpp"
#include "support/world/text_box_answers.hpp"

namespace corvane::vantrel::testing {

namespace {

// Null both on an empty stack and while the top entry has nothing taking input. Callers may cast
// the result unchecked, since dynamic_cast of a null pointer gives null.
WindowInteraction* window_taking_input() {
  return interaction_stack.empty() ? nullptr : seams::content_taking_input(*interaction_stack.back());
}

template <class T>
bool on_top() {
  return !interaction_stack.empty() && dynamic_cast<T*>(interaction_stack.back()) != nullptr;
}

}  // namespace

bool title_screen_on_top() { return on_top<IntroInteraction>(); }

bool game_on_top() { return game::session_running() && on_top<GameInteraction>(); }

bool save_name_window_taking_input() { return dynamic_cast<GetSaveNameInteraction*>(window_taking_input()); }

bool cutscene_on_top() { return on_top<CutsceneInteraction>(); }

bool window_taking_input_now() { return window_taking_input() != nullptr; }

const BaseInventoryMenu* item_window_taking_input() {
  return dynamic_cast<const BaseInventoryMenu*>(window_taking_input());
}

// The cursor can stand past the last item: with 3 items, selected 2 names the third and selected 3
// gives "".
std::string item_under_cursor(const BaseInventoryMenu& window) {
  return window.selected < window.count() ? item_at(window.items()[static_cast<std::size_t>(window.selected)]).name
                                          : std::string();
}

const menu_list* menu_taking_input() {
  const WindowInteraction* window = window_taking_input();
  // A story box counts as a menu only when complete. Until then the answer is null, so a step that
  // wants to choose keeps waiting instead of pressing keys too early.
  if (const auto* box = dynamic_cast<const StoryBoxMenu*>(window))
    return box->state == StoryBox::complete ? &box->choices : nullptr;
  return window ? seams::menu_list_of(*window) : nullptr;
}

// The empty string doubles as "not yet": close_window waits until this is non-empty before it
// records the text.
std::string box_text_taking_input() {
  const WindowInteraction* window = window_taking_input();
  if (!window) return "";
  if (const formatted_text* text = seams::text_box_text(*window)) return text_of(*text);
  const auto* menu = dynamic_cast<const StoryBoxMenu*>(window);
  return menu && menu->state == StoryBox::complete ? text_of(menu->text) : "";
}

std::vector<std::string> menu_labels(const menu_list& list) {
  std::vector<std::string> labels;
  for (const auto& item : list.items) labels.push_back(menu_item_label(*item));
  return labels;
}

std::string selected_label(const menu_list& list) {
  // Both ends are checked because an index outside the list would read past the items; a selection
  // of -1, or any in an empty list, gives "".
  return list.selected >= 0 && list.selected < static_cast<int>(list.items.size())
             ? menu_item_label(*list.items[static_cast<std::size_t>(list.selected)])
             : std::string();
}

// The whole first label must match, not just its beginning, so "Sound effects: on" stops matching
// once the entry reads "Sound effects: off".
bool menu_starting_with(const std::string& label) {
  const menu_list* menu = menu_taking_input();
  return menu && !menu->items.empty() && menu_labels(*menu).front() == label;
}

const KeyboardSetupInteraction* keyboard_setup_taking_input() {
  return dynamic_cast<const KeyboardSetupInteraction*>(window_taking_input());
}

// Looks at the stack's top entry itself, without asking whether it takes input.
const HelpInteraction* help_on_top() {
  return interaction_stack.empty() ? nullptr : dynamic_cast<const HelpInteraction*>(interaction_stack.back());
}

// The session is checked before the player is fetched; a player object of another type also gives
// null.
Player* heroine() { return game::session_running() ? dynamic_cast<Player*>(game::player().get()) : nullptr; }

bool heroine_standing() {
  const Player* p = heroine();
  return p && p->pose == player_pose::standing && p->vx == 0 && p->vy == 0 && p->supported();
}

std::vector<Monster*> monsters() {
  std::vector<Monster*> found;
  for (const object_ptr& obj : game::all_objects())
    if (auto* m = dynamic_cast<Monster*>(obj.get())) found.push_back(m);
  return found;
}

// An unknown item name gives an empty list, the same answer as when none lies in the room, so a
// misspelled name shows up only as a wait that never ends.
std::vector<InventoryObject*> pickups(const std::string& item) {
  std::vector<InventoryObject*> found;
  const std::optional<int> index = find_item_index(item);
  for (const object_ptr& obj : game::all_objects())
    if (auto* p = dynamic_cast<InventoryObject*>(obj.get()); p && index && p->item() == *index) found.push_back(p);
  return found;
}

int items_held(const std::string& item) {
  const std::optional<int> index = find_item_index(item);
  return index ? game_inventory().count(*index) : 0;
}

bool item_worn(const std::string& item) {
  const std::optional<int> index = find_item_index(item);
  return index && game_inventory().equipped(*index);
}

// One entry per missile, so two of the same type give the name twice.
std::vector<std::string> missiles_in_room() {
  std::vector<std::string> found;
  for (const object_ptr& obj : game::all_objects())
    if (const auto* m = dynamic_cast<const Missile*>(obj.get())) found.push_back(m->type().name);
  return found;
}

// Lines are compared by position, so their order is part of the result: heroine, life and mana,
// items by index, monsters in list order. Outside a game the heroine's line is left out.
std::vector<std::string> game_record() {
  std::vector<std::string> lines;
  const game::state& s = game::current();
  if (const Player* p = heroine())
    lines.push_back("heroine " + std::to_string(p->x()) + " " + std::to_string(p->y()) + " facing " +
                    std::to_string(p->facing));
  lines.push_back("life " + std::to_string(s.life) + "/" + std::to_string(s.max_life) + " mana " +
                  std::to_string(s.mana) + "/" + std::to_string(s.max_mana));
  const inventory& inv = game_inventory();
  // Items with a count of zero are skipped; two of a worn item read "item", its name, then "2
  // worn".
  for (int i = 0; i < item_count(); ++i)
    if (inv.count(i) != 0)
      lines.push_back("item " + item_at(i).name + " " + std::to_string(inv.count(i)) +
                      (inv.equipped(i) ? " worn" : ""));
  for (const Monster* m : monsters())
    lines.push_back("monster " + m->type().name + " at " + std::to_string(m->x()) + " " + std::to_string(m->y()) +
                    " hp " + std::to_string(m->hp) + "/" + std::to_string(m->max_hp) + " state " +
                    std::to_string(m->state()) + " status " + std::to_string(m->status_kind()) + " " +
                    std::to_string(m->status_timer()));
  return lines;
}

}  // namespace corvane::vantrel::testing
