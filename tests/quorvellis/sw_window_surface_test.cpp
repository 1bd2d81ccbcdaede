#include "quorvellis/sw_window_surface.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace corvane::quorvellis {
namespace {

// The hint as the surface maker saw it.
std::optional<std::string> seen_hint;
// Only ever compared, never dereferenced, so any non-null address will do.
SDL_Surface* const made_surface = reinterpret_cast<SDL_Surface*>(0x1000);

SDL_Surface* surface_recording_the_hint(SDL_Window*) {
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  seen_hint = hint ? std::optional<std::string>(hint) : std::nullopt;
  return made_surface;
}

std::optional<std::string> hint_now() {
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return hint ? std::optional<std::string>(hint) : std::nullopt;
}

TEST(SwWindowSurface, IsMadeUnacceleratedAndLeavesTheHintAsItWas) {
  // SDL lets this variable win over SDL_SetHint at normal priority, so the starting values below
  // could not be set.
  if (std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) GTEST_SKIP() << "the environment sets the hint";
  for (const std::optional<std::string>& before :
       {std::optional<std::string>(), std::optional<std::string>("1"), std::optional<std::string>("opengl")}) {
    SCOPED_TRACE(before.value_or("(unset)"));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before ? before->c_str() : nullptr);
    seen_hint.reset();
    EXPECT_EQ(unaccelerated_window_surface(nullptr, &surface_recording_the_hint), made_surface);
    EXPECT_EQ(seen_hint, std::optional<std::string>("0"));
    EXPECT_EQ(hint_now(), before);
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
}

}  // namespace
}  // namespace corvane::quorvellis
