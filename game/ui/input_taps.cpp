/*
 * Joins Input's pressed and held flags so that a key tapped and let go between two ticks still
 * acts.
 */
#include "game/ui/input_taps.hpp"

#include "game/ui/input.hpp"

namespace corvane::vantrel {

bool held_or_tapped(int action) { return Input::held(action) || Input::pressed(action); }

bool cursor_moves(int direction) {
  const int axis = direction == action_left || direction == action_right ? Input::x_axis() : Input::y_axis();
  const int towards = direction == action_left || direction == action_up ? -1 : 1;
  if (axis == towards && Input::triggered(direction, false)) return true;
  // Only the tap: pressed, yet no longer held.
  return Input::pressed(direction) && !Input::held(direction);
}

}  // namespace corvane::vantrel
