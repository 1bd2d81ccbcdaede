// Comparing what two display drivers drew: a per-pixel tolerance, the
// comparison itself, and PNG files of both pictures and their difference in
// the build tree for a person to look at.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/geometry.hpp"
#include "util/image/multi_array.hpp"
#include "util/image/png.hpp"

namespace corvane::quorvellis::testing {

// How far a pixel may differ per channel: 0 where both drivers copy pixels
// unchanged, 2 where they compute, 3 where light mixes in; masked along the
// edges of turned quads, where the two rasterizers cover pixels differently,
// and wherever only one driver draws.
constexpr int exact = 0;
constexpr int computed = 2;
constexpr int light_mixed = 3;
constexpr int masked = -1;

class tolerance_map {
 public:
  tolerance_map(int width, int height, int tolerance = exact) : allowed(0, 0, width, height) {
    set({0, 0, float(width), float(height)}, tolerance);
  }
  void set(const rect<float>& area, int tolerance) {
    for (int y = int(area.y0); y < int(area.y1); ++y)
      for (int x = int(area.x0); x < int(area.x1); ++x) allowed(x, y) = tolerance;
  }
  // Pixels whose centre lies within a pixel of an edge of the outline.
  void mask_edges(const quad_vertices& v) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        for (int i = 0; i < 4; ++i) {
          const double ax = v[i].x / 65536.0, ay = v[i].y / 65536.0;
          const double bx = v[(i + 1) % 4].x / 65536.0, by = v[(i + 1) % 4].y / 65536.0;
          const double px = x + 0.5, py = y + 0.5;
          const double length = std::hypot(bx - ax, by - ay);
          const double t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / (length * length), 0.0, 1.0);
          if (std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay)) < 1.0) allowed(x, y) = masked;
        }
  }
  int at(int x, int y) const { return allowed(x, y); }
  int width() const { return allowed.width(); }
  int height() const { return allowed.height(); }

 private:
  multi_array<int, 2> allowed;
};

// The colour channels of a screenshot; alpha carries nothing on screen.
inline pixel_array to_pixels(const bitmap& b) {
  pixel_array pixels(0, 0, b.size().x, b.size().y);
  for (int y = 0; y < b.size().y; ++y)
    for (int x = 0; x < b.size().x; ++x) pixels(x, y) = b.pixel(x, y) & 0x00ffffff;
  return pixels;
}

// `name` in the build tree.
inline std::string build_tree_file(const std::string& name) {
  const char* dir = std::getenv("CORVANE_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

inline void write_png(const pixel_array& pixels, const std::string& name) {
  std::ofstream out(build_tree_file(name), std::ios::binary);
  out << encode_png(pixels, image_properties());
}

inline int channel_difference(color a, color b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return worst;
}

struct comparison {
  int failures = 0;
  // The first few pixels beyond their tolerance.
  std::string first;
};

// Compares two pictures of the tolerances' size and writes their difference
// as `difference_png`: dark blue where masked, red beyond the tolerance, grey
// levels for the differences within it.
inline comparison compare_pictures(const pixel_array& a, const pixel_array& b, const tolerance_map& tolerances,
                                   const std::string& difference_png) {
  pixel_array difference(0, 0, tolerances.width(), tolerances.height());
  comparison result;
  std::ostringstream first;
  for (int y = 0; y < tolerances.height(); ++y)
    for (int x = 0; x < tolerances.width(); ++x) {
      const int allowed = tolerances.at(x, y);
      const int d = channel_difference(a(x, y), b(x, y));
      difference(x, y) = allowed == masked ? 0x00000060
                         : d > allowed     ? 0x00ff0000
                                           : 0x00010101u * std::min(255, d * 64);
      if (allowed == masked || d <= allowed) continue;
      if (++result.failures <= 10)
        first << std::hex << " (" << std::dec << x << ", " << y << ") " << std::hex << a(x, y) << " vs " << b(x, y);
    }
  write_png(difference, difference_png);
  result.first = first.str();
  return result;
}

}  // namespace corvane::quorvellis::testing
