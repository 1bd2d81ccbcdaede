/*
 * Grows coloured rings outward from a bitmap's shape on a padded scratch grid and returns a bitmap
 * holding the rings alone. The shape is stamped with a marker that seeds the first ring, each ring
 * then seeds the next, and the shape is wiped before the copy.
 */
#include "game/ui/outlined_bitmap.hpp"

#include <algorithm>

namespace corvane::vantrel {

namespace {

// Stands for the shape while the first ring grows around it.
constexpr quorvellis::color shape_marker = 0x01ffffff;

// The result's pixels row by row while the rings grow.
struct pixel_grid {
  int width, height;
  std::vector<quorvellis::color> pixels;

  // No bounds check: callers keep x and y inside the grid. The cast comes first so that the
  // product is computed in size_t.
  quorvellis::color& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

  bool has_neighbour(int x, int y, quorvellis::color wanted) {
    return (x > 0 && at(x - 1, y) == wanted) || (x + 1 < width && at(x + 1, y) == wanted) ||
           (y > 0 && at(x, y - 1) == wanted) || (y + 1 < height && at(x, y + 1) == wanted);
  }

  void mark_shape(const quorvellis::bitmap& source, int offset, quorvellis::color value) {
    const quorvellis::vector2<int> size = source.size();
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x)
        if (source.pixel(x, y) < quorvellis::transparent_color) at(x + offset, y + offset) = value;
  }
};

}  // namespace

quorvellis::bitmap make_outlined_bitmap(const quorvellis::bitmap& source, const std::vector<quorvellis::color>& rings) {
  const int n = static_cast<int>(rings.size());
  const quorvellis::vector2<int> size = source.size();
  // A 16 x 16 source with 2 rings gives a 20 x 20 grid with the shape starting at (2, 2), which
  // leaves room for the outermost ring.
  pixel_grid grid{size.x + 2 * n, size.y + 2 * n, {}};
  grid.pixels.assign(static_cast<std::size_t>(grid.width) * grid.height, quorvellis::transparent_color);

  grid.mark_shape(source, n, shape_marker);
  quorvellis::color inner = shape_marker;
  for (const quorvellis::color ring : rings) {
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x)
        if (grid.at(x, y) == quorvellis::transparent_color && grid.has_neighbour(x, y, inner)) grid.at(x, y) = ring;
    inner = ring;
  }
  // Rings are written on transparent pixels only, so stamping the same source pixels again removes
  // the marker and no ring pixel.
  grid.mark_shape(source, n, quorvellis::transparent_color);

  quorvellis::bitmap result(grid.width, grid.height);
  for (int y = 0; y < grid.height; ++y)
    std::copy_n(grid.pixels.data() + static_cast<std::size_t>(y) * grid.width, grid.width, result.row(y));
  return result;
}

}  // namespace corvane::vantrel
