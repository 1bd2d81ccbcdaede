// Image files by extension: "png", "bmp", "bitmap" (the library's own
// format), "vsp" (read only) and "r3w". An extension without the needed
// codec logs a warning and falls back to the own bitmap format.
#pragma once

#include <string>

#include "util/image/multi_array.hpp"

namespace corvane {

// True when the extension (case-sensitive, no dot) has an entry, even one
// that serves a single direction.
bool has_image_codec(const std::string& extension);

std::string encode_image(const pixel_array& image, const std::string& extension);
pixel_array decode_image(const std::string& bytes, const std::string& extension);

}  // namespace corvane
