// The game's nine actions fed by the keyboard and one joystick, turned into
// per-tick states that screens poll, plus three derived actions.
#pragma once

#include <SDL.h>

#include <array>
#include <list>
#include <string>

#include "game/ui/interaction.hpp"
#include "game/ui/quit_exception.hpp"

namespace corvane::vantrel {

enum input_action {
  action_left,
  action_right,
  action_up,
  action_down,
  action_fire,
  action_jump,
  action_select,
  action_inventory,
  action_menu,
  action_confirm,  // fire or inventory
  action_cancel,   // jump or menu
  action_any,      // any of the nine
};

class Input {
 public:
  static constexpr int action_count = 9;
  static constexpr int all_action_count = 12;
  static constexpr int joystick_action_count = 5;
  // The joystick's buttons drive fire .. menu, in this order.
  static constexpr int first_joystick_action = action_fire;
  // The joystick, the primary key, then one per column of default_keys.
  static constexpr int source_count = 10;

  struct action_state {
    std::array<bool, all_action_count> pressed{};
    std::array<bool, all_action_count> held{};
    // Ticks since the action last changed between held and not held.
    std::array<int, all_action_count> held_ticks{};
  };

  // Built-in keys of each action, ended by -1; they work whatever is
  // configured.
  static const int default_keys[action_count][8];
  static int primary_keys[action_count];
  // Buttons of fire .. menu; -1 for none.
  static int joystick_buttons[joystick_action_count];
  static const char* const action_names[action_count];
  // An action is held exactly when one of its flags is set.
  static bool sources[action_count][source_count];
  // Every input.
  static action_state player_state;
  // The joystick only, for screens where the keyboard types text.
  static action_state joystick_state;
  // This tick's key-downs bound to no action, oldest first.
  static std::list<int> key_events;
  static SDL_Joystick* joystick;

  // One tick of input; throws quit_exception on a quit request.
  static void update(Interaction* interaction, bool wait);
  static bool held(int action);
  static bool pressed(int action);
  static int held_ticks(int action);
  // Pressed, or held on every 16th tick.
  static bool triggered(int action, bool joystick_only);
  static int x_axis();
  static int y_axis();
  // -1 when empty.
  static int pop_event();
  static std::string key_name(int action);
  // Both state sets back to idle; the sources stay.
  static void reset();
  // Forgets this tick's presses and queued keys, keeping what is held: a
  // loop that ends on a press hands none of it to the loop it returns to.
  static void forget_presses();
  static void initialize();
  static void shutdown();
  // The "Input" options menu (input_setup.cpp).
  static void configure();
};

// The joystick's name as the settings know it: SDL's name cut to its first
// 28 bytes, "" for a device without one.
std::string joystick_device_name(int device_index);

}  // namespace corvane::vantrel
