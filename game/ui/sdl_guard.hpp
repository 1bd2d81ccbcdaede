// Starts SDL for the whole run and stops it again, after running the
// shutdown hooks through which the caches release what they hold of SDL and
// the display.
#pragma once

#include <vector>

namespace corvane::vantrel {

using shutdown_hook = void (*)();

// One guard at a time, made on the entry function's stack before anything
// else touches SDL.
class sdl_guard {
 public:
  // SDL's audio, video and joystick subsystems; throws std::runtime_error
  // "Error initializing SDL: " + SDL's error text when they do not start.
  sdl_guard();
  sdl_guard(const sdl_guard&) = delete;
  sdl_guard& operator=(const sdl_guard&) = delete;
  // The hooks newest first, then SDL_Quit between two log lines.
  ~sdl_guard();

 private:
  friend void add_shutdown_hook(shutdown_hook hook);

  // In registration order.
  std::vector<shutdown_hook> hooks;
};

// Appends to the live guard's hooks unless it is there already, so a cache
// registers on every fill and each guard releases what was cached under it.
// Without a live guard the hook is logged and dropped: code that runs
// without SDL (unit tests loading fonts) needs no clean-up before SDL stops.
void add_shutdown_hook(shutdown_hook hook);

}  // namespace corvane::vantrel
