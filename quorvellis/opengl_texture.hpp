// Texture sizes and the padded pixels the OpenGL driver uploads for a bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"

namespace corvane::quorvellis {

class bitmap;

// The light map side for a picture side: 0 for 0 (no light map), 1 for 1,
// else the next power of two.
int light_map_side(int n);

// A bitmap texture side: the next power of two (at least 1) up to 8192;
// longer sides are used as they are.
int texture_side(int n);

// The bitmap's colour plane in a texture_width x texture_height buffer of
// texture_side sizes: each row is padded with its last pixel and the rows
// below the bitmap repeat its last row, so filtering at the edges never
// mixes in foreign pixels. A bitmap of zero width or height gives
// 0xff000000 everywhere. More than 0x1fffffff pixels: std::length_error.
struct texture_pixels {
  int width = 0;
  int height = 0;
  std::vector<color> pixels;
};
texture_pixels padded_texture_pixels(const bitmap& source);

}  // namespace corvane::quorvellis
