// PNG through libpng. Decoded pixels are 0xTTRRGGBB with premultiplied
// colour; encoded files are 8-bit RGBA with a tIME chunk and one
// uncompressed iTXt chunk per text entry.
#pragma once

#include <string>

#include "util/image/image_properties.hpp"
#include "util/image/multi_array.hpp"

namespace corvane {

// An empty input gives an empty array. Throws data_error "Not a png." or
// "Png error.".
pixel_array decode_png(const std::string& bytes);

// Width, height, text (tEXt and zTXt converted from Latin-1 to UTF-8) and
// modification time. A bad tIME date throws Boost.Date_Time's exception.
image_properties decode_png_properties(const std::string& bytes);

// The array's own rectangle gives the size; properties' width and height
// are ignored. A not-a-date-time modification time writes the current UTC
// time. An empty array gives the empty string.
std::string encode_png(const pixel_array& image, const image_properties& properties);

}  // namespace corvane
