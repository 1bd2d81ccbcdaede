// Rectangles, vectors and quad vertices: the small values of every draw.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

namespace corvane::quorvellis {

// Half-open: covers x0 <= x < x1 and y0 <= y < y1. T is int, float or
// boost::rational<int>.
template <typename T>
struct rect {
  T x0{};
  T y0{};
  T x1{};
  T y1{};

  T width() const { return x1 - x0; }
  T height() const { return y1 - y0; }
  bool empty() const { return !(x1 - x0 > T{}) || !(y1 - y0 > T{}); }

  friend bool operator==(const rect&, const rect&) = default;
};

// Sizes (x = width, y = height) and points.
template <typename T>
struct vector2 {
  T x{};
  T y{};

  friend bool operator==(const vector2&, const vector2&) = default;
};

// Signed 16.16 fixed point: x, y in target pixels, u, v in source pixels.
struct quad_vertex {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t u = 0;
  std::int32_t v = 0;

  friend bool operator==(const quad_vertex&, const quad_vertex&) = default;
};

// Listed in order around the outline; from a rectangle: top-left,
// top-right, bottom-right, bottom-left.
using quad_vertices = std::array<quad_vertex, 4>;

// The same rectangle in float coordinates.
inline rect<float> to_float(const rect<int>& r) {
  return {static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(r.x1), static_cast<float>(r.y1)};
}

// The forms every log message uses: "(640, 480)" and "(0:640, 0:480)".
std::ostream& operator<<(std::ostream& out, const vector2<int>& v);
std::ostream& operator<<(std::ostream& out, const rect<int>& r);

}  // namespace corvane::quorvellis
