#include "core/joystick_guard.hpp"

#include <SDL.h>

#include <vector>

namespace corvane {

namespace {

// Indexed by SDL's device index when opened; null where opening failed.
std::vector<SDL_Joystick*> opened;
int live_guards = 0;

void open_joysticks() {
  if (++live_guards > 1) return;
  SDL_JoystickEventState(SDL_ENABLE);
  const int count = SDL_NumJoysticks();
  opened.assign(count > 0 ? static_cast<std::size_t>(count) : 0, nullptr);
  for (int i = 0; i < count; ++i) opened[static_cast<std::size_t>(i)] = SDL_JoystickOpen(i);
}

void close_joysticks() {
  if (--live_guards != 0) return;
  for (SDL_Joystick*& joystick : opened) {
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
  opened.clear();
}

}  // namespace

joystick_guard::joystick_guard() { open_joysticks(); }

joystick_guard::joystick_guard(const joystick_guard&) { ++live_guards; }

joystick_guard::~joystick_guard() { close_joysticks(); }

SDL_Joystick* opened_joystick(std::int32_t device) {
  if (device < 0 || static_cast<std::size_t>(device) >= opened.size()) return nullptr;
  return opened[static_cast<std::size_t>(device)];
}

std::optional<std::int32_t> joystick_device_of(SDL_JoystickID instance) {
  for (std::size_t i = 0; i < opened.size(); ++i) {
    if (opened[i] && SDL_JoystickInstanceID(opened[i]) == instance) return static_cast<std::int32_t>(i);
  }
  // While guards live the list alone defines the numbers: SDL's indexes may
  // have shifted since it was built.
  if (live_guards > 0) return std::nullopt;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance) return i;
  }
  return std::nullopt;
}

}  // namespace corvane
