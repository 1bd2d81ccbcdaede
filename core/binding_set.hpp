// All the bindings of one action; the action's value is the largest value
// among them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include <boost/container/flat_set.hpp>

#include "core/input_binding.hpp"

namespace corvane {

class binding_set {
 public:
  binding_set() = default;
  explicit binding_set(const input_binding& binding);
  // Reads the text written by to_string; unreadable items add `none`.
  explicit binding_set(const std::string& text);

  // The largest binding state, never below 0.
  std::int32_t state() const;

  bool contains(const input_binding& binding) const { return bindings.count(binding) != 0; }
  void add(const input_binding& binding) { bindings.insert(binding); }
  void remove(const input_binding& binding) { bindings.erase(binding); }
  binding_set& add_all(const binding_set& other);
  binding_set& remove_all(const binding_set& other);

  bool has_key(std::int32_t key_code) const;
  void add_key(std::int32_t key_code);
  void add_raw_key(std::int32_t scancode);

  bool has_mouse_button(std::int32_t button) const;
  void add_mouse_button(std::int32_t button);
  void remove_mouse_button(std::int32_t button);

  bool has_joystick_button(std::int32_t joystick, std::int32_t button) const;
  void add_joystick_button(std::int32_t joystick, std::int32_t button);
  void remove_joystick_button(std::int32_t joystick, std::int32_t button);

  // A mask of several directions is kept as one binding with that mask.
  void add_joystick_hat(std::int32_t joystick, std::int32_t hat, std::uint8_t mask);
  void remove_joystick_hat(std::int32_t joystick, std::int32_t hat, std::uint8_t mask);
  // The single directions bound for the hat; multi-direction bindings are not counted.
  std::uint8_t joystick_hat_mask(std::int32_t joystick, std::int32_t hat) const;
  // Whether some single direction of the mask is bound.
  bool has_joystick_hat(std::int32_t joystick, std::int32_t hat, std::uint8_t mask) const;

  // +1 or -1 when exactly that direction is bound, else 0.
  std::int32_t joystick_axis_direction(std::int32_t joystick, std::int32_t axis) const;
  // Binds exactly `direction` (+1 or -1); any other value unbinds the axis.
  void set_joystick_axis(std::int32_t joystick, std::int32_t axis, std::int32_t direction);
  void remove_joystick_axis(std::int32_t joystick, std::int32_t axis);

  // The bindings' texts in set order, one blank apart, with blanks and
  // backslashes inside a text escaped by a backslash.
  std::string to_string() const;

 private:
  // Sorted, without duplicates.
  boost::container::flat_set<input_binding> bindings;
};

std::ostream& operator<<(std::ostream& out, const binding_set& set);

}  // namespace corvane
