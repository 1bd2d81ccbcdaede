// The library's own image format: "Brindlow bitmap", a NUL, then the
// little-endian u32 version 0, width and height, then the cells 0xTTRRGGBB
// row by row. The origin is not stored; widths and heights are at most
// 131,071.
#pragma once

#include <string>

#include "util/image/multi_array.hpp"

namespace corvane {

std::string encode_bitmap(const pixel_array& image);
// Throws parse_error on a bad file.
pixel_array decode_bitmap(const std::string& bytes);

}  // namespace corvane
