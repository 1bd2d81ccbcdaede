// Target planes for the walker tests: a colour and a light plane of
// width x height pixels inside a guard band, so that a write outside the
// target shows as a changed guard pixel (and the address sanitizer catches
// one beyond the band); and sources whose pixels name their own position.
#pragma once

#include <cstddef>
#include <vector>

#include "pixel_reference.hpp"
#include "quorvellis/bitmap.hpp"
#include "random_pixels.hpp"

namespace corvane::quorvellis::testing {

class guarded_planes {
 public:
  static constexpr color guard_value = 0x5a5a5a5a;

  guarded_planes(int width, int height, int guard = 4)
      : width_(width), height_(height), guard_(guard), stride_(width + 2 * guard),
        colour_(cells(), guard_value), light_(cells(), guard_value) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) colour(x, y) = light(x, y) = 0;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  vector2<int> size() const { return {width_, height_}; }
  // Element (0, 0) of each plane.
  color* colour_plane() { return colour_.data() + origin(); }
  color* light_plane() { return light_.data() + origin(); }

  // Any position in the target or its band.
  color& colour(int x, int y) { return colour_[index(x, y)]; }
  color& light(int x, int y) { return light_[index(x, y)]; }
  color colour(int x, int y) const { return colour_[index(x, y)]; }
  color light(int x, int y) const { return light_[index(x, y)]; }

  // Random pixels everywhere inside the target.
  void randomise(random_pixels& random) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        colour(x, y) = random.colour();
        light(x, y) = random.light();
      }
  }

  bool guard_intact() const {
    for (int y = -guard_; y < height_ + guard_; ++y)
      for (int x = -guard_; x < width_ + guard_; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
        if (!inside && (colour(x, y) != guard_value || light(x, y) != guard_value)) return false;
      }
    return true;
  }

  // The target's pixels for the plain model, and back.
  reference::planes model() const {
    reference::planes m{width_, height_, {}, {}};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        m.colour.push_back(colour(x, y));
        m.light.push_back(light(x, y));
      }
    return m;
  }
  bool matches(const reference::planes& m) const { return model().colour == m.colour && model().light == m.light; }

  friend bool operator==(const guarded_planes&, const guarded_planes&) = default;

 private:
  std::size_t cells() const { return std::size_t(stride_) * std::size_t(height_ + 2 * guard_); }
  std::ptrdiff_t origin() const { return std::ptrdiff_t(guard_) * stride_ + guard_; }
  std::size_t index(int x, int y) const { return std::size_t(origin() + std::ptrdiff_t(y) * stride_ + x); }

  int width_, height_, guard_, stride_;
  std::vector<color> colour_;
  std::vector<color> light_;
};

// Opaque pixels that read back as their own position: x in bits 12 to 23,
// y in bits 0 to 11.
inline color position_colour(int x, int y) { return color(x) << 12 | color(y); }
inline int column_of(color c) { return int(c >> 12 & 0xfff); }
inline int row_of(color c) { return int(c & 0xfff); }

inline bitmap position_source(int width, int height) {
  bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.row(y)[x] = position_colour(x, y);
  return b;
}

}  // namespace corvane::quorvellis::testing
