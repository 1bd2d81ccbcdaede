// Two small 16-bit formats, stored row by row from the top, little-endian
// pixels: vsp (read only; 5-6-5 RGB, opaque) and r3w (5-5-5 RGB with bit 15
// marking a fully transparent pixel; width and height are big-endian u16).
#pragma once

#include <ostream>
#include <string>

#include "util/bin_istream.hpp"
#include "util/image/multi_array.hpp"

namespace corvane {

// Bytes after the last vsp pixel are ignored.
pixel_array decode_vsp(const std::string& bytes);
pixel_array read_vsp(bin_istream& in);

std::string encode_r3w(const pixel_array& image);
// Any transparency is stored as fully transparent. A side above 65,535 does
// not fit the format and throws data_error before anything is written.
void write_r3w(const pixel_array& image, std::ostream& out);
// Refuses bytes after the last pixel.
pixel_array decode_r3w(const std::string& bytes);
pixel_array read_r3w(bin_istream& in);

}  // namespace corvane
