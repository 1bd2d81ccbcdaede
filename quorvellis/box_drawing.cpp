/*
 * Reduces each shape to one or more rectangles whose right and bottom edges are excluded.
 * fill_area draws a rectangle by clipping a copy of the context to it and blending the colour into
 * that copy, so the caller's clip stays as it was.
 */
#include "quorvellis/box_drawing.hpp"

#include <cstdint>

namespace corvane::quorvellis {

namespace {

// In 64 bits, so a far-off position plus its length cannot overflow.
void fill_area(const render_context& context, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
               color c) {
  render_context clipped = context;
  clipped.clip(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
  clipped.fill(c, blend_mode::blend);
}

}  // namespace

void fill_box(const render_context& context, const rect<int>& box, color c) {
  fill_area(context, box.x0, box.y0, box.x1, box.y1, c);
}

void draw_hline(const render_context& context, int x, int y, int length, color c) {
  fill_area(context, x, y, std::int64_t{x} + length, std::int64_t{y} + 1, c);
}

void draw_vline(const render_context& context, int x, int y, int length, color c) {
  fill_area(context, x, y, std::int64_t{x} + 1, std::int64_t{y} + length, c);
}

void draw_box(const render_context& context, int x0, int y0, int x1, int y1, color c) {
  const std::int64_t left = x0, top = y0, right = x1, bottom = y1;
  if (bottom - top < 3 || right - left < 3) {
    fill_area(context, left, top, right, bottom, c);
    return;
  }
  // Each strip takes one corner and stops short of the next: for (0, 0, 4, 4) the four strips have
  // 3 pixels each, 12 in all, and share none.
  fill_area(context, left, top, right - 1, top + 1, c);
  fill_area(context, left + 1, bottom - 1, right, bottom, c);
  fill_area(context, left, top + 1, left + 1, bottom, c);
  fill_area(context, right - 1, top, right, bottom - 1, c);
}

}  // namespace corvane::quorvellis
