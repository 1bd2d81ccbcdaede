/*
 * Reads the current value of one binding from SDL's polled state and sorts binding kinds into
 * groups. get_binding_state picks the device by kind; joystick kinds first look up their device in
 * the opened list, and a missing one reads 0. Nothing here pumps events, so values are as fresh as
 * the last pump or update done elsewhere.
 */
#include "core/input_binding.hpp"

#include <SDL.h>

#include "core/joystick_guard.hpp"

namespace corvane {

namespace {

std::int32_t key_state_at(std::int32_t scancode) {
  int length = 0;
  const Uint8* state = SDL_GetKeyboardState(&length);
  // SDL supplies the length, so a stored scancode of any value stays inside the array.
  if (scancode < 0 || scancode >= length) return 0;
  return state[scancode] != 0 ? 1 : 0;
}

std::int32_t mouse_button_state(std::int32_t button) {
  // Buttons count from 1 and use bit button - 1: button 3 tests bit 2. The range keeps the shift
  // between 0 and 31.
  if (button < 1 || button > 32) return 0;
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  return (buttons >> (button - 1)) & 1u;
}

std::int32_t joystick_state(SDL_Joystick* joystick, const input_binding& b) {
  const auto axis = [&] { return std::int32_t{SDL_JoystickGetAxis(joystick, b.control)}; };
  switch (b.kind) {
    case input_binding_kind::joystick_button:
      return SDL_JoystickGetButton(joystick, b.control) != 0 ? 1 : 0;
    case input_binding_kind::joystick_hat:
      // A diagonal sets two bits, so up and right together (3) satisfy both mask 1 and mask 2.
      return (SDL_JoystickGetHat(joystick, b.control) & b.modifier) != 0 ? 1 : 0;
    case input_binding_kind::joystick_axis: {
      const std::int32_t v = axis();
      // 16384 still reads 0 and 16385 reads 1; a modifier of 0 has no direction and reads 0.
      if (b.modifier > 0) return v > joystick_axis_threshold ? 1 : 0;
      if (b.modifier < 0) return v < -joystick_axis_threshold ? 1 : 0;
      return 0;
    }
    case input_binding_kind::joystick_axis_stepped: {
      // In 32 bits, so that -32768 negates to 32768 (two steps).
      const std::int32_t v = b.modifier < 0 ? -axis() : axis();
      // 16382 gives 0, 16383 gives 1 and 32767 gives 2. Deflection against the bound direction is
      // negative here and also gives 0.
      return v >= joystick_axis_step ? v / joystick_axis_step : 0;
    }
    case input_binding_kind::joystick_axis_analog:
      return axis();
    default:
      return 0;
  }
}

}  // namespace

bool input_binding::is_digital() const {
  // Relies on the numeric order of the enumerators, so a kind inserted between these two becomes
  // digital.
  return kind >= input_binding_kind::key && kind <= input_binding_kind::controller_axis;
}

bool input_binding::is_stepped() const {
  return kind == input_binding_kind::joystick_axis_stepped || kind == input_binding_kind::controller_axis_stepped;
}

bool input_binding::is_analog() const {
  return kind == input_binding_kind::joystick_axis_analog || kind == input_binding_kind::controller_axis_analog;
}

bool input_binding::is_joystick() const {
  switch (kind) {
    case input_binding_kind::joystick_button:
    case input_binding_kind::joystick_hat:
    case input_binding_kind::joystick_axis:
    case input_binding_kind::joystick_axis_stepped:
    case input_binding_kind::joystick_axis_analog:
      return true;
    default:
      return false;
  }
}

bool input_binding::is_controller() const {
  switch (kind) {
    case input_binding_kind::controller_button:
    case input_binding_kind::controller_axis:
    case input_binding_kind::controller_axis_stepped:
    case input_binding_kind::controller_axis_analog:
      return true;
    default:
      return false;
  }
}

std::int32_t get_binding_state(const input_binding& b) {
  switch (b.kind) {
    case input_binding_kind::key:
      return key_state_at(SDL_GetScancodeFromKey(b.control));
    case input_binding_kind::raw_key:
      return key_state_at(b.control);
    case input_binding_kind::mouse_button:
      return mouse_button_state(b.control);
    case input_binding_kind::joystick_button:
    case input_binding_kind::joystick_hat:
    case input_binding_kind::joystick_axis:
    case input_binding_kind::joystick_axis_stepped:
    case input_binding_kind::joystick_axis_analog: {
      SDL_Joystick* joystick = opened_joystick(b.device);
      return joystick ? joystick_state(joystick, b) : 0;
    }
    default:
      // No game controller is ever opened here, so controller kinds read 0.
      return 0;
  }
}

}  // namespace corvane
