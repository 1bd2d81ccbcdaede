// The input setup screens of the "Input" options menu: the controller
// choice, and the keyboard and joystick windows that list the actions with
// their key or button and capture a new one for the confirmed row. Every
// change is live at once and written to the settings.
#pragma once

#include <SDL.h>

#include <boost/function.hpp>
#include <string>

#include "game/ui/window.hpp"

namespace corvane::vantrel {

class InputSetupInteraction : public WindowInteraction {
 public:
  // The rows 18 pixels apart: the action's name at the left, its binding
  // ending at x + 512.
  void draw(int x, int y) override;
  // Confirm captures a binding for the selected row, cancel closes with -1,
  // up and down move the selection, wrapping around.
  int step() override;

  // Captures a new binding for row `action`.
  virtual void do_it(int action) = 0;
  virtual int action_count() = 0;
  virtual std::string action_name(int action) = 0;
  virtual std::string binding_name(int action) = 0;

  int selected = 0;
  // Only while a capture draws its frames: the selected row turns cyan.
  bool waiting = false;

 protected:
  // With every input released, draws frames and takes SDL's events until
  // `done` reports one that ends the capture; the rest are lost. A quit
  // request ends it with quit_exception.
  void capture(const boost::function<bool(const SDL_Event&)>& done);
};

// Actions left to menu; a key press binds its key as the primary key.
class KeyboardSetupInteraction : public InputSetupInteraction {
 public:
  void do_it(int action) override;
  int action_count() override;
  std::string action_name(int action) override;
  std::string binding_name(int action) override;
};

// Actions fire to menu; a button press binds its button, a key press
// removes the action's button.
class JoystickSetupInteraction : public InputSetupInteraction {
 public:
  void do_it(int action) override;
  int action_count() override;
  std::string action_name(int action) override;
  std::string binding_name(int action) override;
};

// The device's joystick name, " #" and which device of that name it is,
// counted from 1 in device order.
std::string controller_name(int device_index);
// The "Select controller" entry: "Keyboard" or one of the connected
// joysticks, opened at once and stored under "general"/"controller".
void select_controller();
bool is_joystick_open();
// Joystick action 0 (fire) to 4 (menu) gets button b, or none for -1; an
// action that had b loses it.
void set_joystick_button(int joystick_action, int button);

}  // namespace corvane::vantrel
