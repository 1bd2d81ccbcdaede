#include "quorvellis/sw_window_surface.hpp"

#include <optional>
#include <string>

namespace corvane::quorvellis {

SDL_Surface* unaccelerated_window_surface(SDL_Window* window, window_surface_getter get) {
  // SDL frees the old value when the hint changes: keep a copy.
  const char* current = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  const std::optional<std::string> before = current ? std::optional<std::string>(current) : std::nullopt;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = get(window);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before ? before->c_str() : nullptr);
  return surface;
}

}  // namespace corvane::quorvellis
