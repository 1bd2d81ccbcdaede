/*
 * Rounds picture sides up to powers of two and copies a bitmap into a buffer of the rounded size,
 * repeating its edge pixels in the extra columns and rows.
 */
#include "quorvellis/opengl_texture.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "quorvellis/bitmap.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::quorvellis {

namespace {

constexpr int largest_rounded_side = 8192;
// The most pixels an upload buffer may hold, as on a 32-bit process.
constexpr std::int64_t max_texture_pixels = 0x1fffffff;

// Gives 8 for both 5 and 8. Callers handle n <= 0 first, since a negative value would become a
// huge unsigned one.
int next_power_of_two(int n) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))); }

}  // namespace

int light_map_side(int n) {
  if (n <= 0) return 0;
  return next_power_of_two(n);
}

int texture_side(int n) {
  if (n <= 1) return 1;
  if (n > largest_rounded_side) return n;
  return next_power_of_two(n);
}

texture_pixels padded_texture_pixels(const bitmap& source) {
  const vector2<int> size = source.size();
  texture_pixels texture;
  texture.width = texture_side(size.x);
  texture.height = texture_side(size.y);
  // Widened before multiplying, because sides above 8192 are not capped and their product could
  // overflow an int.
  if (std::int64_t{texture.width} * texture.height > max_texture_pixels)
    throw std::length_error(detail::array_too_large);
  texture.pixels.assign(static_cast<std::size_t>(texture.width) * texture.height, transparent_color);
  // A plane without storage stands for 0xff000000, which the buffer holds.
  if (size.x == 0 || size.y == 0 || source.data()->pixels.empty()) return texture;

  const auto row_of = [&](int y) { return texture.pixels.begin() + std::size_t(y) * texture.width; };
  for (int y = 0; y < size.y; ++y) {
    const color* bitmap_row = source.const_row(y);
    const auto row = row_of(y);
    std::copy(bitmap_row, bitmap_row + size.x, row);
    // For a width of 5 padded to 8, columns 5 to 7 repeat pixel 4. The early return above
    // guarantees that a last pixel exists.
    std::fill(row + size.x, row + texture.width, bitmap_row[size.x - 1]);
  }
  // The last row is already padded here, so copying it at full texture width fills the corner too.
  for (int y = size.y; y < texture.height; ++y) std::copy(row_of(size.y - 1), row_of(size.y), row_of(y));
  return texture;
}

}  // namespace corvane::quorvellis
