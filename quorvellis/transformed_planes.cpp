#include "quorvellis/transformed_planes.hpp"

#include <algorithm>
#include <utility>

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/pixel_arith.hpp"

namespace corvane::quorvellis {

namespace {

void mirror_columns(pixel_array& plane) {
  const int width = plane.width();
  for (int y = plane.y0(); y < plane.y1(); ++y) {
    color* row = &plane(plane.x0(), y);
    std::reverse(row, row + width);
  }
}

void mirror_rows(pixel_array& plane) {
  const int width = plane.width();
  for (int top = plane.y0(), bottom = plane.y1() - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(&plane(plane.x0(), top), &plane(plane.x0(), top) + width, &plane(plane.x0(), bottom));
}

// Result pixel (x, y) is the source's (y, H - 1 - x): a quarter turn
// clockwise, the source's top row becoming the right-hand column.
pixel_array rotated(const pixel_array& plane) {
  const int width = plane.width();
  const int height = plane.height();
  pixel_array turned(0, 0, height, width);
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < height; ++x) turned(x, y) = plane(plane.x0() + y, plane.y0() + height - 1 - x);
  return turned;
}

void recolour(pixel_array& plane, const color_transform& transform) {
  using pixel_arith::channel;
  const auto& m = transform.bytes;
  for (color& p : plane.cells()) {
    const unsigned t = pixel_arith::transparency(p);
    const unsigned opacity = 255 - t;
    const unsigned r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
    p = pixel_arith::join(t, [&](int s) {
      const int row = (16 - s) / 8;
      const unsigned sum = m[row * 4] * r + m[row * 4 + 1] * g + m[row * 4 + 2] * b + m[row * 4 + 3] * opacity;
      return pixel_arith::sat(pixel_arith::div255(sum));
    });
  }
}

}  // namespace

pixel_array transform_pixels(const pixel_array& source, const pixel_transform_key& key) {
  pixel_array result = source;
  if (key.flip_x) mirror_columns(result);
  if (key.flip_y) mirror_rows(result);
  if (key.rotate) result = rotated(result);
  if (key.transform != color_transform()) recolour(result, key.transform);
  if (key.alpha != 255)
    for (color& p : result.cells()) p = pixel_arith::scale_by_alpha(p, key.alpha);
  return result;
}

const pixel_array& bitmap_data::transformed_pixels(const pixel_transform_key& key) {
  ensure_pixels();
  // A plane without cells (zero width or height) has nothing to transform.
  if (key == pixel_transform_key() || pixels.empty()) return pixels;
  // A failed computation leaves the entry empty, to be made on the next
  // request.
  pixel_array& plane = transformed[key];
  if (plane.empty()) plane = transform_pixels(pixels, key);
  return plane;
}

}  // namespace corvane::quorvellis
