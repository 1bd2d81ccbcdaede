// The software driver's rippled reflection: rows mirrored about a row, each
// colour channel of the mirrored pixel halved and added to the pixel below.
#pragma once

#include <cstdint>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"

namespace corvane::quorvellis {

// One 32-bit plane of `size` pixels, `stride` pixels per row.
struct sw_plane {
  color* pixels;
  int stride;
  vector2<int> size;
};

// Every pixel of `area` (cut to the plane) gains half of each channel of
// the pixel mirrored about `mirror_y`, saturating at 255; the top byte is
// kept. On one row in four the mirror row is shifted by four rows; `phase`
// moves those rows down by one per step.
void render_rippled_reflection(const sw_plane& plane, const rect<int>& area, int mirror_y, std::uint32_t phase);

// The row that row `y` reflects: 2 * mirror_y - 1 - y on three rows of
// every four, 2 * mirror_y + 3 - y on the fourth; kept inside 0..height-1.
int reflection_source_row(int y, int mirror_y, std::uint32_t phase, int height);

}  // namespace corvane::quorvellis
