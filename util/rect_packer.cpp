#include "util/rect_packer.hpp"

namespace corvane {

rect_packer::rect_packer(int_vector size)
    : total_area_(std::int64_t{size.x} * size.y), free_area_(total_area_), free_rects_{{0, 0, size.x, size.y}} {}

int_rect rect_packer::allocate(int_vector size) {
  if (size.x < 0 || size.y < 0) return {};
  // Most exact fits first, then the smallest area, then the last in the list.
  auto chosen = free_rects_.end();
  int best_fits = -1;
  std::int64_t best_area = 0;
  for (auto it = free_rects_.begin(); it != free_rects_.end(); ++it) {
    if (it->width() < size.x || it->height() < size.y) continue;
    const int fits = (it->width() == size.x) + (it->height() == size.y);
    const std::int64_t area = it->width() * it->height();
    if (fits > best_fits || (fits == best_fits && area <= best_area)) {
      chosen = it;
      best_fits = fits;
      best_area = area;
    }
  }
  if (chosen == free_rects_.end()) return {};

  const int_rect from = *chosen;
  free_rects_.erase(chosen);
  // The full height to the right of the allocation, then only its width
  // below it.
  if (size.x < from.width()) free_rects_.push_back({from.x0 + size.x, from.y0, from.x1, from.y1});
  if (size.y < from.height()) free_rects_.push_back({from.x0, from.y0 + size.y, from.x0 + size.x, from.y1});
  free_area_ -= std::int64_t{size.x} * size.y;
  return {from.x0, from.y0, from.x0 + size.x, from.y0 + size.y};
}

void rect_packer::release(const int_rect& rect) {
  free_rects_.push_back(rect);
  free_area_ += rect.width() * rect.height();
}

}  // namespace corvane
