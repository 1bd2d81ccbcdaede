#include "game/ui/sdl_guard.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "util/log.hpp"

namespace corvane::vantrel {

namespace {

// The hook list of the live guard; null while there is none, and from the
// start of the guard's destructor on, so no hook arrives while they run.
std::vector<shutdown_hook>* live_hooks = nullptr;

}  // namespace

sdl_guard::sdl_guard() {
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0)
    throw std::runtime_error(std::string("Error initializing SDL: ") + SDL_GetError());
  live_hooks = &hooks;
}

sdl_guard::~sdl_guard() {
  live_hooks = nullptr;
  for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) (*hook)();
  log(log_info, "Shutting down SDL...");
  SDL_Quit();
  log(log_info, "SDL successfully shut down.");
}

void add_shutdown_hook(shutdown_hook hook) {
  if (!live_hooks) {
    log(log_error, "Shutdown hook added without an SDL guard; ignored.");
    return;
  }
  if (std::find(live_hooks->begin(), live_hooks->end(), hook) == live_hooks->end()) live_hooks->push_back(hook);
}

}  // namespace corvane::vantrel
