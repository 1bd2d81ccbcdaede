// Keeps every joystick SDL reported open while a guard lives. Joystick
// bindings name their device by its index in the list opened here.
#pragma once

#include <SDL_joystick.h>

#include <cstdint>
#include <optional>

namespace corvane {

// Guards belong to the thread that polls SDL. The first guard opens the
// joysticks present at that moment; copies only count; the last one closes
// them all.
class joystick_guard {
 public:
  joystick_guard();
  joystick_guard(const joystick_guard&);
  joystick_guard& operator=(const joystick_guard&) = default;
  ~joystick_guard();
};

// The opened joystick at `device`, or null when there is none.
SDL_Joystick* opened_joystick(std::int32_t device);

// The device number bindings use for an SDL joystick instance: its index in
// the opened list while a guard lives, else its current SDL device index (the
// index a new list would give it); nothing when neither knows it.
std::optional<std::int32_t> joystick_device_of(SDL_JoystickID instance);

}  // namespace corvane
