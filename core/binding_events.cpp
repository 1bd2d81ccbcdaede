/*
 * Translates keyboard, mouse and joystick events into lists of binding values; one event may give
 * none, one or several entries. Key and button events map straight to pressed or released, while
 * axis and hat motion is compared with the state remembered for that control, so digital and
 * stepped entries appear only on a difference. The memories are keyed by SDL instance id, but the
 * entries carry the device number from joystick_device_of. Feed each motion through once and in
 * arrival order, because handling it updates what the next one is compared with.
 */
#include "core/binding_events.hpp"

#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "core/joystick_guard.hpp"

namespace corvane {

namespace {

// Keyed by (joystick instance id, axis or hat), so a reconnected stick
// starts from rest. Never cleared.
using control_memory = std::map<std::pair<SDL_JoystickID, int>, std::int32_t>;

// A control seen for the first time gets a value-initialised 0 from the map, which stands for rest
// in all three memories.
control_memory& last_axis_directions() {
  static control_memory memory;
  return memory;
}

control_memory& last_axis_steps() {
  static control_memory memory;
  return memory;
}

control_memory& last_hat_positions() {
  static control_memory memory;
  return memory;
}

std::int32_t sign_of(std::int32_t value) { return value < 0 ? -1 : 1; }

// Gives up to five entries: the analog value on every motion, then a release and a press for the
// digital form, then the same pair for the stepped form.
void add_axis_changes(std::vector<binding_event>& out, const SDL_JoyAxisEvent& motion, std::int32_t device) {
  const std::int32_t axis = motion.axis;
  const std::int32_t value = motion.value;
  const auto key = std::make_pair(motion.which, int{motion.axis});
  out.push_back({{input_binding_kind::joystick_axis_analog, device, axis, 0}, value});

  const std::int32_t direction = value < -joystick_axis_threshold ? -1 : value > joystick_axis_threshold ? 1 : 0;
  std::int32_t& last_direction = last_axis_directions()[key];
  if (last_direction != direction) {
    // The old side is released before the new one is pressed, so a jump from 1 to -1 within one
    // motion never leaves both sides held.
    if (last_direction != 0) out.push_back({{input_binding_kind::joystick_axis, device, axis, last_direction}, 0});
    if (direction != 0) out.push_back({{input_binding_kind::joystick_axis, device, axis, direction}, 1});
    last_direction = direction;
  }

  const std::int32_t steps = value / joystick_axis_step;  // truncates toward zero: -2 to 2
  std::int32_t& last_steps = last_axis_steps()[key];
  if (last_steps != steps) {
    // A release is needed only when the side is left: going from 2 steps to 1 gives just the
    // positive side with value 1, while 2 to -1 gives the positive side 0 and then the negative
    // side 1.
    if (last_steps != 0 && (steps == 0 || sign_of(steps) != sign_of(last_steps)))
      out.push_back({{input_binding_kind::joystick_axis_stepped, device, axis, sign_of(last_steps)}, 0});
    if (steps != 0)
      out.push_back({{input_binding_kind::joystick_axis_stepped, device, axis, sign_of(steps)}, std::abs(steps)});
    last_steps = steps;
  }
}

void add_hat_changes(std::vector<binding_event>& out, const SDL_JoyHatEvent& motion, std::int32_t device) {
  std::int32_t& last_position = last_hat_positions()[std::make_pair(motion.which, int{motion.hat})];
  const std::int32_t position = motion.value;
  for (const std::uint8_t direction : joystick_hat_directions) {
    // XOR keeps the direction bits that differ: moving from 3 (right up) to 6 (right down) gives
    // 5, so up is released, down is pressed and the held right stays silent.
    if (((last_position ^ position) & direction) == 0) continue;
    out.push_back({{input_binding_kind::joystick_hat, device, motion.hat, direction}, (position & direction) != 0 ? 1 : 0});
  }
  last_position = position;
}

}  // namespace

std::vector<binding_event> get_binding_events(const SDL_Event& event) {
  std::vector<binding_event> changes;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::int32_t pressed = event.type == SDL_KEYDOWN ? 1 : 0;
      // Each key event is reported by key code and by scancode, so bindings of either kind react
      // to it.
      changes.push_back({{input_binding_kind::key, 0, event.key.keysym.sym, 0}, pressed});
      changes.push_back({{input_binding_kind::raw_key, 0, event.key.keysym.scancode, 0}, pressed});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      changes.push_back(
          {{input_binding_kind::mouse_button, 0, event.button.button, 0}, event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0});
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // The condition tests whether a device was found, not its number, so device 0 passes.
      if (const auto device = joystick_device_of(event.jbutton.which))
        changes.push_back({{input_binding_kind::joystick_button, *device, event.jbutton.button, 0},
                           event.type == SDL_JOYBUTTONDOWN ? 1 : 0});
      break;
    case SDL_JOYAXISMOTION:
      if (const auto device = joystick_device_of(event.jaxis.which)) add_axis_changes(changes, event.jaxis, *device);
      break;
    case SDL_JOYHATMOTION:
      if (const auto device = joystick_device_of(event.jhat.which)) add_hat_changes(changes, event.jhat, *device);
      break;
    default:
      break;
  }
  return changes;
}

}  // namespace corvane
