/*
 * Writes sizes and rectangles as text, a rectangle grouped by axis rather than in member order.
 */
#include "quorvellis/geometry.hpp"

#include <ostream>

namespace corvane::quorvellis {

std::ostream& operator<<(std::ostream& out, const vector2<int>& v) {
  return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, const rect<int>& r) {
  return out << '(' << r.x0 << ':' << r.x1 << ", " << r.y0 << ':' << r.y1 << ')';
}

}  // namespace corvane::quorvellis
