// Transformed copies of a bitmap's colour plane, made once per transform
// and alpha and cached in its data (bitmap_data::transformed_pixels).
#pragma once

#include "quorvellis/pixel_transform_key.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::quorvellis {

// A new plane: the source mirrored by flip_x, then flip_y, then turned a
// quarter clockwise by rotate; then recoloured by the transform (the added
// amounts in proportion to each pixel's opacity) and scaled by the alpha.
// Channel results above 255 saturate.
pixel_array transform_pixels(const pixel_array& source, const pixel_transform_key& key);

}  // namespace corvane::quorvellis
