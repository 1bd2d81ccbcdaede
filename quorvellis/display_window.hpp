// The drivers' shared window creation and the SDL value conversions.
#pragma once

#include <SDL.h>

#include <boost/optional.hpp>

#include "quorvellis/display_settings.hpp"
#include "quorvellis/geometry.hpp"

namespace corvane::quorvellis {

// The window for the settings, centred, with `flags` added to what the
// settings ask for (full screen, maximized, resizable). Null on failure;
// nothing is left behind then.
SDL_Window* create_window(const display_settings& settings, Uint32 flags);

// A full-screen mode of the size; the refresh rate is left to SDL.
SDL_DisplayMode display_mode(Uint32 format, vector2<int> size);

SDL_Rect to_sdl_rect(const rect<int>& r);
// Absent for null.
boost::optional<rect<int>> from_sdl_rect(const SDL_Rect* r);

}  // namespace corvane::quorvellis
