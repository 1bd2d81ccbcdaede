// Bitmaps from SDL surfaces.
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>

#include <SDL.h>

#include <boost/throw_exception.hpp>

#include "quorvellis/bitmap.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

struct surface_deleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using owned_surface = std::unique_ptr<SDL_Surface, surface_deleter>;

// The data for the surface's size; frees the surface when it throws, as the
// constructor's body takes the surface over only afterwards.
bitmap_data* data_for(SDL_Surface* surface) {
  owned_surface guard(surface);
  if (!surface) throw std::invalid_argument("bitmap from a null SDL surface");
  auto* data = new bitmap_data(surface->w, surface->h);
  guard.release();
  return data;
}

}  // namespace

bitmap::bitmap(SDL_Surface* surface, bool opaque) : data_(data_for(surface)) {
  owned_surface given(surface);
  SDL_SetSurfaceBlendMode(given.get(), SDL_BLENDMODE_NONE);
  owned_surface converted(
      SDL_CreateRGBSurface(0, given->w, given->h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000));
  if (!converted) {
    given.reset();
    BOOST_THROW_EXCEPTION(std::bad_alloc());
  }
  if (SDL_UpperBlit(given.get(), nullptr, converted.get(), nullptr) != 0)
    log_format(log_error, "SDL_BlitSurface failed: %s", SDL_GetError());
  given.reset();

  data_->ensure_pixels();
  const auto* source = static_cast<const std::uint32_t*>(converted->pixels);
  const int pitch = converted->pitch / 4;
  for (int y = 0; y < converted->h; ++y) {
    color* out = data_->pixels.data() + std::ptrdiff_t{y} * data_->width;
    const std::uint32_t* in = source + std::ptrdiff_t{y} * pitch;
    // Alpha becomes transparency (255 - alpha); the channels are kept as
    // the surface has them.
    for (int x = 0; x < converted->w; ++x) out[x] = opaque ? in[x] & 0x00ffffff : in[x] ^ 0xff000000;
  }
}

}  // namespace corvane::quorvellis
