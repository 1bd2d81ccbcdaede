#include "game/ui/bitmap_drawing.hpp"

#include <algorithm>
#include <cstdint>

#include "game/ui/fixed_pixels.hpp"
#include "game/ui/render_contexts.hpp"

namespace corvane::vantrel {

std::function<void(const bitmap_region_call&)> seams::bitmap_region_hook;

namespace {

struct region_colors {
  int flags;
  int alpha;
  quorvellis::color multiply, grey, add;
};

void draw_region(const quorvellis::bitmap& b, std::int64_t dst_x, std::int64_t dst_y, std::int64_t src_x,
                 std::int64_t src_y, std::int64_t width, std::int64_t height, const region_colors& how) {
  if (seams::bitmap_region_hook)
    seams::bitmap_region_hook({b, static_cast<int>(dst_x), static_cast<int>(dst_y), static_cast<int>(src_x),
                               static_cast<int>(src_y), static_cast<int>(width), static_cast<int>(height), how.flags,
                               how.alpha, how.multiply, how.grey, how.add});
  if (width <= 0 || height <= 0) return;
  quorvellis::render_context context = screen_context_copy();
  // These colours make the identity, and building and composing it would
  // cost most of a plain draw's setup.
  const bool neutral = (((how.multiply ^ neutral_multiply) | how.grey | how.add) & 0x00ffffff) == 0;
  if (!neutral) context.transform_colors(quorvellis::color_transform(how.multiply, how.grey, how.add));
  context.translate(to_pixel(dst_x - src_x), to_pixel(dst_y - src_y));
  context.clip(to_pixel(src_x), to_pixel(src_y), to_pixel(src_x + width), to_pixel(src_y + height));
  // Each translation moves the turned or mirrored image back onto the area
  // the plain one covers.
  const quorvellis::vector2<int> size = b.size();
  if (how.flags & draw_quarter_turn) {
    context.translate(size.y, 0);
    context.rotate(1);
  }
  if (how.flags & draw_mirror_x) {
    context.translate(size.x, 0);
    context.flip_horizontally();
  }
  if (how.flags & draw_mirror_y) {
    context.translate(0, size.y);
    context.flip_vertically();
  }
  context.multiply_alpha(static_cast<std::uint8_t>(std::clamp(how.alpha, 0, 255)));
  context.draw(b, (how.flags & draw_additive) ? quorvellis::blend_mode::add : quorvellis::blend_mode::blend);
}

// The whole bitmap's source size, exchanged for a quarter turn.
quorvellis::vector2<int> whole_size(const quorvellis::bitmap& b, int flags) {
  const quorvellis::vector2<int> size = b.size();
  if (flags & draw_quarter_turn) return {size.y, size.x};
  return size;
}

}  // namespace

void draw_bitmap_region(const quorvellis::bitmap& b, int dst_x, int dst_y, int src_x, int src_y, int width,
                        int height, int flags, int alpha, quorvellis::color multiply, quorvellis::color grey,
                        quorvellis::color add) {
  draw_region(b, dst_x, dst_y, src_x, src_y, width, height, {flags, alpha, multiply, grey, add});
}

void draw_bitmap_region_pixels(const quorvellis::bitmap& b, int dst_x, int dst_y, int src_x, int src_y, int width,
                               int height, int flags, int alpha, quorvellis::color multiply, quorvellis::color grey,
                               quorvellis::color add) {
  draw_region(b, dst_x * one_pixel, dst_y * one_pixel, src_x * one_pixel, src_y * one_pixel, width * one_pixel,
              height * one_pixel, {flags, alpha, multiply, grey, add});
}

void draw_bitmap(const quorvellis::bitmap& b, int x, int y, int flags, int alpha, quorvellis::color multiply,
                 quorvellis::color grey, quorvellis::color add) {
  const quorvellis::vector2<int> size = whole_size(b, flags);
  draw_region(b, x * one_pixel, y * one_pixel, 0, 0, size.x * one_pixel, size.y * one_pixel,
              {flags, alpha, multiply, grey, add});
}

void draw_bitmap_fixed(const quorvellis::bitmap& b, int x, int y, int flags, int alpha, quorvellis::color multiply,
                       quorvellis::color grey, quorvellis::color add) {
  const quorvellis::vector2<int> size = whole_size(b, flags);
  draw_region(b, x, y, 0, 0, size.x * one_pixel, size.y * one_pixel, {flags, alpha, multiply, grey, add});
}

}  // namespace corvane::vantrel
