// Turns one SDL event into the binding changes it causes, with edge
// detection for joystick axes and hats.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <vector>

#include "core/input_binding.hpp"

namespace corvane {

struct binding_event {
  input_binding binding;
  // Digital kinds: 1 pressed, 0 released; stepped axes: steps 0 to 2;
  // analog axes: the raw value.
  std::int32_t value = 0;
};

// Joystick events name their stick by SDL instance id; the changes carry the
// binding device number (see joystick_device_of), so bindings survive a
// reconnect. Events of a stick neither knows give nothing. Main thread only:
// the axis and hat memory is shared and unlocked.
std::vector<binding_event> get_binding_events(const SDL_Event& event);

}  // namespace corvane
