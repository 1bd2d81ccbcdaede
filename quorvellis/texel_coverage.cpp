#include "quorvellis/texel_coverage.hpp"

#include <algorithm>

namespace corvane::quorvellis {

namespace {

constexpr int fixed_shift = 16;
constexpr std::int32_t fraction_mask = (1 << fixed_shift) - 1;
// Each texel then covers a whole square of at most 64 x 64 pixels (a menu
// frame's edge stretches its 8 texels over a few hundred), so no pixel
// centre lies within 1/128 texel of a texel edge, where rasterizer paths
// that round texture coordinates differently could part.
constexpr std::int32_t largest_magnification = 64;

// The texels along one axis, from `from` to `to` (16.16, whole texels),
// drawn over `pixels` (16.16, whole pixels): none unless each texel covers
// the same whole number of pixels.
std::optional<std::pair<int, int>> axis_texels(std::int32_t from, std::int32_t to, std::int32_t pixels) {
  const std::int32_t texels = (to > from ? to - from : from - to) >> fixed_shift;
  const std::int32_t length = pixels >> fixed_shift;
  if (texels == 0 || length % texels != 0 || length / texels > largest_magnification) return std::nullopt;
  return std::pair{std::min(from, to) >> fixed_shift, std::max(from, to) >> fixed_shift};
}

texel_cover cover_of(color texel) {
  if ((texel >> 24) == 0) return texel_cover::opaque;
  return texel == transparent_color ? texel_cover::keyed : texel_cover::mixed;
}

}  // namespace

std::optional<rect<int>> whole_texels(const quad_vertices& v) {
  const bool axis_aligned = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x &&
                            v[0].v == v[1].v && v[2].v == v[3].v && v[0].u == v[3].u && v[1].u == v[2].u;
  if (!axis_aligned || v[1].x <= v[0].x || v[3].y <= v[0].y) return std::nullopt;
  for (const quad_vertex& corner : v)
    if (((corner.x | corner.y | corner.u | corner.v) & fraction_mask) != 0) return std::nullopt;
  const auto columns = axis_texels(v[0].u, v[1].u, v[1].x - v[0].x);
  const auto rows = axis_texels(v[0].v, v[3].v, v[3].y - v[0].y);
  if (!columns || !rows) return std::nullopt;
  return rect<int>{columns->first, rows->first, columns->second, rows->second};
}

texel_blocks::texel_blocks(const texture_pixels& texture)
    : blocks_x((texture.width + block_side - 1) / block_side),
      blocks_y((texture.height + block_side - 1) / block_side),
      width(texture.width),
      height(texture.height),
      blocks(std::size_t(blocks_x) * std::size_t(blocks_y), texel_cover::opaque) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      texel_cover& block = blocks[std::size_t(y / block_side) * std::size_t(blocks_x) + std::size_t(x / block_side)];
      block = std::min(block, cover_of(texture.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]));
    }
  if (!blocks.empty()) whole_texture = *std::min_element(blocks.begin(), blocks.end());
}

texel_cover texel_blocks::cover(const rect<int>& texels) const {
  if (width == 0 || height == 0) return texel_cover::mixed;
  if (whole_texture == texel_cover::opaque) return whole_texture;
  const int x0 = std::clamp(texels.x0, 0, width - 1) / block_side;
  const int x1 = std::clamp(texels.x1 - 1, 0, width - 1) / block_side;
  const int y0 = std::clamp(texels.y0, 0, height - 1) / block_side;
  const int y1 = std::clamp(texels.y1 - 1, 0, height - 1) / block_side;
  texel_cover least = texel_cover::opaque;
  for (int by = y0; by <= y1 && least != texel_cover::mixed; ++by)
    for (int bx = x0; bx <= x1; ++bx)
      least = std::min(least, blocks[std::size_t(by) * std::size_t(blocks_x) + std::size_t(bx)]);
  return least;
}

}  // namespace corvane::quorvellis
