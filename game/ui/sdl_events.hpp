// The one loop that takes SDL's events, shared by the per-tick input update
// and the key capture of the setup screens.
#pragma once

#include <SDL.h>

#include <type_traits>

#include "game/ui/loop_seams.hpp"

namespace corvane {

enum class sdl_event_handling_mode {
  poll,  // the pending events only
  wait,  // block for one event, then take the pending rest
};

namespace detail {
// SDL leaves the text of drop events to the receiver.
inline void release_drop_text(SDL_Event& e) {
  if ((e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT || e.type == SDL_DROPBEGIN ||
       e.type == SDL_DROPCOMPLETE) &&
      e.drop.file) {
    SDL_free(e.drop.file);
    e.drop.file = nullptr;
  }
}

struct drop_text_release {
  SDL_Event& e;
  ~drop_text_release() { release_drop_text(e); }
};
}  // namespace detail

// Calls f(SDL_Event&) for each event. A handler returning a value ends the
// loop at the first event for which it is true, leaving the rest queued, and
// returns it; the false value when the queue runs dry.
template <typename F>
auto handle_sdl_events(sdl_event_handling_mode mode, const F& f) -> std::invoke_result_t<const F&, SDL_Event&> {
  using result = std::invoke_result_t<const F&, SDL_Event&>;
  vantrel::seams::run_event_hook();
  SDL_Event e;
  bool have = mode == sdl_event_handling_mode::wait ? SDL_WaitEvent(&e) != 0 : SDL_PollEvent(&e) != 0;
  while (have) {
    if constexpr (std::is_void_v<result>) {
      detail::drop_text_release release{e};
      f(e);
    } else {
      detail::drop_text_release release{e};
      if (result r = f(e)) return r;
    }
    have = SDL_PollEvent(&e) != 0;
  }
  if constexpr (!std::is_void_v<result>) return result();
}

}  // namespace corvane
