#include "quorvellis/sw_reflection.hpp"

#include <algorithm>
#include <cstddef>

namespace corvane::quorvellis {

namespace {

// Adds half of each of the source's colour channels to the destination's,
// per channel up to 255, so a bright sum cannot carry into the next channel.
color add_half(color destination, color source) {
  color sum = destination & 0xff000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned channel = ((destination >> shift) & 0xff) + ((source >> shift) & 0xff) / 2;
    sum |= static_cast<color>(std::min(channel, 255u)) << shift;
  }
  return sum;
}

// 0 to 3; counted in unsigned arithmetic, so the phase may wrap.
unsigned ripple_at(std::int64_t y, std::uint32_t phase) {
  return static_cast<unsigned>((static_cast<std::uint64_t>(y) - phase) & 3);
}

}  // namespace

int reflection_source_row(int y, int mirror_y, std::uint32_t phase, int height) {
  const std::int64_t shift = std::int64_t{ripple_at(y, phase)} - ripple_at(std::int64_t{y} + 1, phase);
  const std::int64_t mirrored = 2 * std::int64_t{mirror_y} + shift - y;
  return static_cast<int>(std::clamp<std::int64_t>(mirrored, 0, height - 1));
}

void render_rippled_reflection(const sw_plane& plane, const rect<int>& area, int mirror_y, std::uint32_t phase) {
  if (plane.size.x <= 0 || plane.size.y <= 0) return;
  const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, plane.size.x);
  const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, plane.size.y);
  for (int y = y0; y < y1; ++y) {
    const int source_y = reflection_source_row(y, mirror_y, phase, plane.size.y);
    color* row = plane.pixels + std::ptrdiff_t{y} * plane.stride;
    const color* source = plane.pixels + std::ptrdiff_t{source_y} * plane.stride;
    for (int x = x0; x < x1; ++x) row[x] = add_half(row[x], source[x]);
  }
}

}  // namespace corvane::quorvellis
