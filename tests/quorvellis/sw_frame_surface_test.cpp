/*
 * Checks when the frame surface hands out the window's own pixels and when it hands out a shadow
 * to be copied over later. The tests attach small 8 x 4 surfaces in several pixel formats and
 * compare target() with the attached pointer: equal means direct drawing, different means a
 * shadow. With a shadow, pixels reach the window only at copy_to_window().
 */
#include "quorvellis/sw_frame_surface.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace corvane::quorvellis {
namespace {

struct surface_deleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using owned_surface = std::unique_ptr<SDL_Surface, surface_deleter>;

owned_surface make_surface(Uint32 format) {
  return owned_surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 4, SDL_BITSPERPIXEL(format), format));
}

TEST(SwFrameSurface, DrawsStraightIntoThirtyTwoBitRgbSurfaces) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    // Declared before frame, so the surface outlives the object attached to it.
    owned_surface window = make_surface(format);
    sw_frame_surface frame;
    ASSERT_TRUE(frame.attach(window.get()));
    EXPECT_EQ(frame.target(), window.get()) << SDL_GetPixelFormatName(format);
  }
}

TEST(SwFrameSurface, OtherLayoutsGetAShadowCopiedAtPresent) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888}) {
    owned_surface window = make_surface(format);
    sw_frame_surface frame;
    ASSERT_TRUE(frame.attach(window.get()));
    SDL_Surface* shadow = frame.target();
    ASSERT_NE(shadow, window.get());
    EXPECT_TRUE(sw_frame_surface::has_raster_layout(*shadow));
    EXPECT_EQ(shadow->w, 8);
    EXPECT_EQ(shadow->h, 4);

    // A transparency byte in the shadow must not act as alpha.
    static_cast<std::uint32_t*>(shadow->pixels)[0] = 0xffff0000;
    frame.copy_to_window();
    Uint8 r = 0, g = 0, b = 0;
    // An RGB565 pixel has only two bytes, so this read takes in the second pixel too; the format's
    // masks drop those bits on a little-endian machine. Red 31 of 31 comes back as 255.
    SDL_GetRGB(*static_cast<const std::uint32_t*>(window->pixels), window->format, &r, &g, &b);
    EXPECT_EQ(r, 255) << SDL_GetPixelFormatName(format);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
  }
}

TEST(SwFrameSurface, NoWindowSurfaceLeavesItDetached) {
  sw_frame_surface frame;
  EXPECT_TRUE(frame.attach(nullptr));
  EXPECT_EQ(frame.target(), nullptr);
  frame.copy_to_window();
}

}  // namespace
}  // namespace corvane::quorvellis
