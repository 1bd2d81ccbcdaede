// One physical input that can drive an action: a key, a mouse button, or a
// joystick button, hat direction or axis.
#pragma once

#include <compare>
#include <cstdint>

namespace corvane {

// Kinds 8, 10 and 12 are only classified; nothing makes, names or reads them.
enum class input_binding_kind : std::int32_t {
  none = 0,
  key = 1,                       // control: SDL key code
  raw_key = 2,                   // control: SDL scancode
  mouse_button = 3,              // control: 1 left, 2 middle, 3 right, ...
  joystick_button = 4,           // device: joystick; control: button
  joystick_hat = 5,              // control: hat; modifier: mask 1 up, 2 right, 4 down, 8 left
  joystick_axis = 6,             // control: axis; modifier: +1 or -1
  controller_button = 7,         // device: controller; control: SDL controller button
  controller_axis = 8,
  joystick_axis_stepped = 9,     // control: axis; modifier: +1 or -1
  controller_axis_stepped = 10,
  joystick_axis_analog = 11,     // control: axis
  controller_axis_analog = 12,
};

// Axis values beyond this, strictly, count as a direction.
inline constexpr std::int32_t joystick_axis_threshold = 0x4000;
// One step of a stepped axis read.
inline constexpr std::int32_t joystick_axis_step = 0x3FFF;
// The four direction bits of a hat: up, right, down, left.
inline constexpr std::uint8_t joystick_hat_directions[] = {1, 2, 4, 8};

// A plain value; ordered by (kind, device, control, modifier) as signed
// integers. Any kind value may be stored; unknown kinds read as 0.
struct input_binding {
  input_binding_kind kind = input_binding_kind::none;
  // Joystick kinds: an index into the opened-joystick list; 0 otherwise.
  std::int32_t device = 0;
  std::int32_t control = 0;
  // Hat direction mask or axis direction; 0 otherwise.
  std::int32_t modifier = 0;

  input_binding() = default;
  input_binding(input_binding_kind kind_, std::int32_t device_, std::int32_t control_, std::int32_t modifier_)
      : kind(kind_), device(device_), control(control_), modifier(modifier_) {}

  friend auto operator<=>(const input_binding&, const input_binding&) = default;

  bool is_digital() const;     // kinds 1 to 8
  bool is_stepped() const;     // 9, 10
  bool is_joystick() const;    // 4, 5, 6, 9, 11
  bool is_controller() const;  // 7, 8, 10, 12
  bool is_analog() const;      // 11, 12
};

// The binding's current value from SDL's polled state: 1 or 0 for digital
// kinds, 0 to 2 for stepped axes, the raw value for analog axes.
std::int32_t get_binding_state(const input_binding& binding);

}  // namespace corvane
