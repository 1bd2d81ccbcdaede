// Whole-array operations on pixel and byte arrays.
#pragma once

#include "util/image/multi_array.hpp"

namespace corvane {

// The GG byte of every pixel, same rectangle.
byte_array green_channel(const pixel_array& source);

// Maps each byte v along the straight line from colour a (v = 0) to colour b
// (v = 255), channel by channel and in opacity.
pixel_array colorize(const byte_array& source, unsigned int a, unsigned int b);

// Draws the source over the destination (premultiplied "over"), the source
// cell (x, y) landing on (x + dx, y + dy).
void blend(pixel_array& destination, const pixel_array& source, int dx, int dy);

// Shrinks by an integer factor (at least 1, else std::invalid_argument),
// averaging blocks of cells; the result's origin is (0, 0).
byte_array downscale(const byte_array& source, int factor);

}  // namespace corvane
