// Which texels a quad reads and how they cover what is under them: what
// decides that a draw may skip the texture filter and the blending and still
// give the same pixels.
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

// How the texels of a part of a texture cover what they are drawn over:
// each opaque (transparency 0), each opaque or fully transparent with no
// colour ("keyed", a colour-keyed sprite), or anything else. Each kind
// includes the ones after it: an opaque part is also keyed.
enum class texel_cover : std::uint8_t { mixed, keyed, opaque };

// The cover of each 8 x 8 block of a texture, computed once when the
// texture is made.
class texel_blocks {
 public:
  explicit texel_blocks(const texture_pixels& texture);

  // The least cover of the blocks holding `texels`, clamped to the texture
  // as the sampler clamps; mixed for a texture of no texels.
  texel_cover cover(const rect<int>& texels) const;

 private:
  static constexpr int block_side = 8;
  int blocks_x = 0;
  int blocks_y = 0;
  int width = 0;
  int height = 0;
  std::vector<texel_cover> blocks;
  // Draws that may read anywhere ask of the whole texture, quad by quad.
  texel_cover whole_texture = texel_cover::mixed;
};

}  // namespace corvane::quorvellis
