#include "game/world/overlap.hpp"

#include "game/world/entity.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

// 64-bit, so no size a class reports can overflow the sums below.
long long pixel_left(const entity& e) { return static_cast<long long>(e.pixel_x()) - e.hot_spot_x(); }
long long pixel_top(const entity& e) { return static_cast<long long>(e.pixel_y()) - e.hot_spot_y(); }

}  // namespace

bool overlaps(const entity& a, const entity& b) {
  const long long a_left = pixel_left(a), a_right = a_left + a.width();
  const long long b_left = pixel_left(b);
  if (b_left >= a_right) return false;
  const long long b_right = b_left + b.width();
  if (a_left >= b_right) return false;
  const long long a_top = pixel_top(a), a_bottom = a_top + a.height();
  const long long b_top = pixel_top(b), b_bottom = b_top + b.height();
  if (b_top >= a_bottom || a_top >= b_bottom) return false;
  const long long a_cut = a.corner_cut(), b_cut = b.corner_cut();
  // The diagonals: u = x + y bounds the top-left and bottom-right cuts,
  // v = x - y the bottom-left and top-right ones.
  if (b_left + b_top + b_cut >= a_right + a_bottom - a_cut) return false;
  if (a_left + a_top + a_cut >= b_right + b_bottom - b_cut) return false;
  if (b_left - b_bottom + b_cut >= a_right - a_top - a_cut) return false;
  if (a_left - a_bottom + a_cut >= b_right - b_top - b_cut) return false;
  return true;
}

std::vector<object_ptr> entity::overlapping_objects() const {
  const int left = pixel_x() - hot_spot_x(), top = pixel_y() - hot_spot_y();
  std::vector<object_ptr> touching;
  for (object_ptr& candidate : game::objects_in_pixel_rect(left, top, left + width(), top + height())) {
    const auto* other = static_cast<const entity*>(candidate.get());
    if (other != this && overlaps(*other, *this)) touching.push_back(std::move(candidate));
  }
  return touching;
}

}  // namespace corvane::vantrel
