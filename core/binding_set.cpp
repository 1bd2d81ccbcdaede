/*
 * Implements queries and edits on a set of bindings by building the exact binding meant and
 * looking it up, inserting it or erasing it. Kinds that have no device or modifier get 0 in those
 * fields, just as get_binding_events fills them, so the same control yields the same binding in
 * both places. Adding a present binding or removing an absent one changes nothing.
 */
#include "core/binding_set.hpp"

#include <algorithm>

namespace corvane {

namespace {

input_binding axis_binding(std::int32_t joystick, std::int32_t axis, std::int32_t direction) {
  return {input_binding_kind::joystick_axis, joystick, axis, direction};
}

input_binding hat_binding(std::int32_t joystick, std::int32_t hat, std::uint8_t mask) {
  return {input_binding_kind::joystick_hat, joystick, hat, mask};
}

}  // namespace

binding_set::binding_set(const input_binding& binding) { add(binding); }

std::int32_t binding_set::state() const {
  std::int32_t value = 0;
  // Starting from 0 means a negative state cannot win: states of -5 and 1 give 1, and -5 alone
  // gives 0, as does an empty set.
  for (const input_binding& binding : bindings) value = std::max(value, get_binding_state(binding));
  return value;
}

binding_set& binding_set::add_all(const binding_set& other) {
  bindings.insert(other.bindings.begin(), other.bindings.end());
  return *this;
}

// `other` must be a different object, because remove shifts the elements of this set while the
// loop walks the other one.
binding_set& binding_set::remove_all(const binding_set& other) {
  for (const input_binding& binding : other.bindings) remove(binding);
  return *this;
}

// Looks only for the key-code form; a raw_key binding of the same physical key is not found.
bool binding_set::has_key(std::int32_t key_code) const {
  return contains({input_binding_kind::key, 0, key_code, 0});
}

void binding_set::add_key(std::int32_t key_code) { add({input_binding_kind::key, 0, key_code, 0}); }

void binding_set::add_raw_key(std::int32_t scancode) { add({input_binding_kind::raw_key, 0, scancode, 0}); }

bool binding_set::has_mouse_button(std::int32_t button) const {
  return contains({input_binding_kind::mouse_button, 0, button, 0});
}

void binding_set::add_mouse_button(std::int32_t button) { add({input_binding_kind::mouse_button, 0, button, 0}); }

void binding_set::remove_mouse_button(std::int32_t button) {
  remove({input_binding_kind::mouse_button, 0, button, 0});
}

bool binding_set::has_joystick_button(std::int32_t joystick, std::int32_t button) const {
  return contains({input_binding_kind::joystick_button, joystick, button, 0});
}

void binding_set::add_joystick_button(std::int32_t joystick, std::int32_t button) {
  add({input_binding_kind::joystick_button, joystick, button, 0});
}

void binding_set::remove_joystick_button(std::int32_t joystick, std::int32_t button) {
  remove({input_binding_kind::joystick_button, joystick, button, 0});
}

void binding_set::add_joystick_hat(std::int32_t joystick, std::int32_t hat, std::uint8_t mask) {
  add(hat_binding(joystick, hat, mask));
}

// Removes only the binding with exactly this mask: removing 3 leaves separate bindings for 1 and 2
// in place.
void binding_set::remove_joystick_hat(std::int32_t joystick, std::int32_t hat, std::uint8_t mask) {
  remove(hat_binding(joystick, hat, mask));
}

std::uint8_t binding_set::joystick_hat_mask(std::int32_t joystick, std::int32_t hat) const {
  std::uint8_t mask = 0;
  for (const std::uint8_t direction : joystick_hat_directions) {
    // Each direction is looked up as a binding of its own, so bound 1 and 2 combine to 3, while
    // one binding with mask 3 adds nothing.
    if (contains(hat_binding(joystick, hat, direction))) mask |= direction;
  }
  return mask;
}

// One match is enough: with only up (1) bound, asking for 3 gives true. A mask of 0 gives false.
bool binding_set::has_joystick_hat(std::int32_t joystick, std::int32_t hat, std::uint8_t mask) const {
  return std::any_of(std::begin(joystick_hat_directions), std::end(joystick_hat_directions), [&](std::uint8_t direction) {
    return (mask & direction) != 0 && contains(hat_binding(joystick, hat, direction));
  });
}

std::int32_t binding_set::joystick_axis_direction(std::int32_t joystick, std::int32_t axis) const {
  const bool positive = contains(axis_binding(joystick, axis, 1));
  const bool negative = contains(axis_binding(joystick, axis, -1));
  // Equal flags mean that neither side or both are bound, and in both cases there is no single
  // direction to report.
  if (positive == negative) return 0;
  return positive ? 1 : -1;
}

void binding_set::set_joystick_axis(std::int32_t joystick, std::int32_t axis, std::int32_t direction) {
  // Both sides go first, so a former opposite binding cannot remain beside the new one. Stepped
  // and analog bindings of the same axis are other kinds and stay.
  remove_joystick_axis(joystick, axis);
  if (direction == 1 || direction == -1) add(axis_binding(joystick, axis, direction));
}

void binding_set::remove_joystick_axis(std::int32_t joystick, std::int32_t axis) {
  remove(axis_binding(joystick, axis, 1));
  remove(axis_binding(joystick, axis, -1));
}

}  // namespace corvane
