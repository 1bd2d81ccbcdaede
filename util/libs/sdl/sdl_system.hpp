// Keeps SDL subsystems initialised while a guard lives. The first guard also
// routes SDL's log into ours, quietens it to warnings, fixes the controller
// button-label hint and purges the caches when SDL reports low memory; the
// last guard runs the shutdown hooks and shuts SDL down.
#pragma once

#include <cstdint>
#include <vector>

#include "util/libs/sdl/scancode_names.hpp"

namespace corvane {

// Guards are made and destroyed on the thread that owns SDL.
class sdl_system {
 public:
  using shutdown_hook = void (*)();

  // `flags` as SDL_Init takes them; throws what raise_sdl_error throws.
  explicit sdl_system(std::uint32_t flags);
  sdl_system(const sdl_system&) = delete;
  sdl_system& operator=(const sdl_system&) = delete;
  // Runs this guard's hooks, newest first; the last guard then quits SDL.
  ~sdl_system();

  void add_shutdown_hook(shutdown_hook hook);

 private:
  // In registration order.
  std::vector<shutdown_hook> shutdown_hooks;
};

// Throws a corvane::error carrying SDL_GetError()'s text.
[[noreturn]] void raise_sdl_error();

}  // namespace corvane
