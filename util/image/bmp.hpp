// Windows bitmaps: core (12-byte) and information headers, uncompressed or
// bit-field pixels at 8, 15, 16, 24 and 32 bits; always decoded opaque.
#pragma once

#include <string>

#include "util/image/multi_array.hpp"

namespace corvane {

// Throws parse_error on a bad or unsupported file.
pixel_array decode_bmp(const std::string& bytes);

// An uncompressed 32-bit bottom-up BMP with a 40-byte header; the
// transparency is not stored.
std::string encode_bmp(const pixel_array& image);

}  // namespace corvane
