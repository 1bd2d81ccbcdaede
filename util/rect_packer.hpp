// Hands out rectangles of requested sizes from a fixed area by splitting
// free rectangles (a guillotine packer with a free list).
#pragma once

#include <cstdint>
#include <vector>

#include "util/geometry.hpp"

namespace corvane {

class rect_packer {
 public:
  explicit rect_packer(int_vector size);

  // A rectangle of exactly `size` from the free area, or (0, 0, 0, 0) when
  // no free rectangle is large enough (or the size is negative).
  int_rect allocate(int_vector size);
  // Gives the rectangle back; free rectangles are never merged.
  void release(const int_rect& rect);

  std::int64_t total_area() const { return total_area_; }
  std::int64_t free_area() const { return free_area_; }
  const std::vector<int_rect>& free_rects() const { return free_rects_; }

 private:
  // Areas in 64 bits: a large packer's width times height overflows 32.
  std::int64_t total_area_;
  // Reduced by each allocation, increased by each release.
  std::int64_t free_area_;
  // In the order they were added.
  std::vector<int_rect> free_rects_;
};

}  // namespace corvane
