// Integer geometry values shared by the rectangle packer and the collision
// helpers.
#pragma once

#include <cstdint>
#include <ostream>

namespace corvane {

// A vector or a size (x is the width, y the height).
struct int_vector {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const int_vector&) const = default;
};

// Columns x0 to x1 - 1, rows y0 to y1 - 1.
struct int_rect {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int64_t width() const { return std::int64_t{x1} - x0; }
  std::int64_t height() const { return std::int64_t{y1} - y0; }
  bool operator==(const int_rect&) const = default;
};

// Its normal (end.y - start.y, start.x - end.x) is its direction turned a
// quarter turn.
struct edge {
  int_vector start;
  int_vector end;
};

inline std::ostream& operator<<(std::ostream& out, const int_vector& v) {
  return out << '(' << v.x << ", " << v.y << ')';
}

inline std::ostream& operator<<(std::ostream& out, const int_rect& r) {
  return out << '(' << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ')';
}

}  // namespace corvane
