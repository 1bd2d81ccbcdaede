// Which texels a quad reads and whether they are all opaque: what decides
// that a draw may skip the texture filter and the blending and still give
// the same pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvellis/geometry.hpp"
#include "quorvellis/opengl_texture.hpp"

namespace corvane::quorvellis {

// The texels (x0, y0 inclusive, x1, y1 exclusive, in texture pixels) of
// an axis-aligned quad with corners on whole pixels and whole texels, each
// texel drawn as a square of 1 to 64 whole pixels on a side: what every path
// of the rasterizer reads, with either filter. None for any other quad.
std::optional<rect<int>> whole_texels(const quad_vertices& v);

// For each 8 x 8 block of a texture, whether every texel of it is opaque
// (transparency 0). Computed once when the texture is made.
class opaque_blocks {
 public:
  explicit opaque_blocks(const texture_pixels& texture);

  // True when every texel of `texels`, clamped to the texture as the
  // sampler clamps, lies in an opaque block.
  bool covers(const rect<int>& texels) const;

 private:
  static constexpr int block_side = 8;
  int blocks_x = 0;
  int blocks_y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> opaque;
  // Draws that may read anywhere ask of the whole texture, quad by quad.
  bool every_block_opaque = false;
};

}  // namespace corvane::quorvellis
