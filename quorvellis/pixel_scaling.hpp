// Whole-factor enlargement and reduction of pixel planes. Pixels are whole
// 32-bit values (colours 0xTTRRGGBB or light 0x00RRGGBB); every result
// starts at (0, 0) with dense rows, and the argument is left unchanged.
// A plane without storage gives a plane without storage of the same
// rectangle.
#pragma once

#include "util/image/multi_array.hpp"

namespace corvane {

// Every pixel becomes a factor x factor block; factor 0 gives an empty plane
// and a negative one std::invalid_argument.
pixel_array scale_pixels(const pixel_array& plane, int factor);

// Pixel-art enlargement by 2 and by 3 with the Scale2x and Scale3x edge
// rules; every result pixel is one of the source pixels.
pixel_array scale2x(const pixel_array& plane);
pixel_array scale3x(const pixel_array& plane);

// Block averages, each byte on its own, truncated: w x h becomes
// max(1, w / factor) x max(1, h / factor), blocks clamped to the plane and
// the remainder rows and columns left out. Factors below 1 give
// std::invalid_argument.
pixel_array downscale(const pixel_array& plane, int factor);

}  // namespace corvane
