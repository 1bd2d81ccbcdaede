#include "util/libs/sdl/sdl_system.hpp"

#include <SDL.h>

#include "util/cached_base.hpp"
#include "util/exception.hpp"
#include "util/log.hpp"

namespace corvane {

namespace {

// Live guards; touched only by the thread that owns SDL.
int live_guards = 0;

int log_level_of(SDL_LogPriority priority) {
  switch (priority) {
    case SDL_LOG_PRIORITY_INFO: return log_info;
    case SDL_LOG_PRIORITY_WARN: return log_warning;
    case SDL_LOG_PRIORITY_ERROR: return log_error;
    case SDL_LOG_PRIORITY_CRITICAL: return log_critical;
    default: return log_debug;
  }
}

// Called by SDL on any of its threads; nothing may escape into C.
void forward_sdl_log(void*, int, SDL_LogPriority priority, const char* message) {
  try {
    log(log_level_of(priority), message ? message : "");
  } catch (...) {
    // A lost SDL message is better than an exception unwinding through SDL.
  }
}

int watch_low_memory(void*, SDL_Event* event) {
  if (event->type == SDL_APP_LOWMEMORY) {
    try {
      purge_caches();
    } catch (...) {
      report_current_exception();
    }
  }
  return 1;
}

void start_sdl(std::uint32_t flags) {
  SDL_SetHintWithPriority("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0", SDL_HINT_OVERRIDE);
  if (SDL_Init(flags) != 0) raise_sdl_error();
  SDL_LogSetOutputFunction(forward_sdl_log, nullptr);
  SDL_LogSetAllPriority(SDL_LOG_PRIORITY_WARN);
  // SDL keeps its watches when it quits without the event subsystem, so a
  // later first guard would add a second one.
  SDL_DelEventWatch(watch_low_memory, nullptr);
  SDL_AddEventWatch(watch_low_memory, nullptr);
}

}  // namespace

sdl_system::sdl_system(std::uint32_t flags) {
  if (live_guards == 0)
    start_sdl(flags);
  else if (SDL_InitSubSystem(flags) != 0)
    raise_sdl_error();
  ++live_guards;
}

sdl_system::~sdl_system() {
  while (!shutdown_hooks.empty()) {
    const shutdown_hook hook = shutdown_hooks.back();
    shutdown_hooks.pop_back();
    try {
      hook();
    } catch (...) {
      report_current_exception();
    }
  }
  if (--live_guards == 0) SDL_Quit();
}

void sdl_system::add_shutdown_hook(shutdown_hook hook) { shutdown_hooks.push_back(hook); }

void raise_sdl_error() { BOOST_THROW_EXCEPTION(error(SDL_GetError())); }

}  // namespace corvane
