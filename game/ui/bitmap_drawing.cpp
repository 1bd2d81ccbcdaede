/*
 * Draws a part or the whole of a bitmap to the screen, with optional scaling, quarter turn,
 * mirroring, colour change and blending. The public functions turn their arguments into a region
 * in 24.8 units and pass it to draw_region, which does the rest. There the calls on the context
 * build on each other: place and scale first, then clip, then turn and flips, so each step works
 * in the coordinates the earlier ones left.
 */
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

// Where one draw takes its pixels from and puts them, 24.8.
struct region {
  // 64 bits keep sums such as src_x + width from overflowing when both come from full-range ints.
  std::int64_t dst_x, dst_y, dst_width, dst_height, src_x, src_y, width, height;
};

float to_float_pixels(std::int64_t fixed) { return static_cast<float>(fixed) / one_pixel; }

void draw_region(const quorvellis::bitmap& b, const region& r, const region_colors& how) {
  // The hook runs before the size test, so it also sees draws that put nothing on the screen.
  if (seams::bitmap_region_hook)
    seams::bitmap_region_hook({b, static_cast<int>(r.dst_x), static_cast<int>(r.dst_y), static_cast<int>(r.src_x),
                               static_cast<int>(r.src_y), static_cast<int>(r.width), static_cast<int>(r.height),
                               how.flags, how.alpha, how.multiply, how.grey, how.add, static_cast<int>(r.dst_width),
                               static_cast<int>(r.dst_height)});
  // Beyond skipping empty draws, this keeps the width and height divided by below from being 0.
  if (r.width <= 0 || r.height <= 0 || r.dst_width <= 0 || r.dst_height <= 0) return;
  quorvellis::render_context context = screen_context_copy();
  // These colours make the identity, and building and composing it would
  // cost most of a plain draw's setup.
  const bool neutral = (((how.multiply ^ neutral_multiply) | how.grey | how.add) & 0x00ffffff) == 0;
  if (!neutral) context.transform_colors(quorvellis::color_transform(how.multiply, how.grey, how.add));
  // Equal sizes need only a shift: dst_x 2560 and src_x 512 differ by 2048, 8 pixels, so source
  // pixel 2 lands on 10.
  if (r.dst_width == r.width && r.dst_height == r.height) {
    context.translate(to_pixel(r.dst_x - r.src_x), to_pixel(r.dst_y - r.src_y));
    context.clip(to_pixel(r.src_x), to_pixel(r.src_y), to_pixel(r.src_x + r.width), to_pixel(r.src_y + r.height));
  } else {
    // The source corner lands on the destination's and each axis scales by
    // the ratio of the sizes; the source may end inside a pixel, so its
    // clip keeps the fraction.
    context.translate(to_pixel(r.dst_x), to_pixel(r.dst_y));
    context.scale(static_cast<float>(r.dst_width) / static_cast<float>(r.width),
                  static_cast<float>(r.dst_height) / static_cast<float>(r.height));
    // For dst_x 2560, src_x 256, width 256 and dst_width 512 the scale is 2: source pixel 1 lands
    // on 10 and the area's end at 2 lands on 12.
    context.translate(-to_float_pixels(r.src_x), -to_float_pixels(r.src_y));
    context.clip(to_float_pixels(r.src_x), to_float_pixels(r.src_y), to_float_pixels(r.src_x + r.width),
                 to_float_pixels(r.src_y + r.height));
  }
  // Each translation moves the turned or mirrored image back onto the area
  // the plain one covers.
  const quorvellis::vector2<int> size = b.size();
  // A 64 by 32 bitmap is 32 wide once turned, hence the shift by size.y. The flips follow the
  // turn, so they act along the bitmap's own axes and use its unturned sizes.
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
  // Clamping comes before the cast, which would turn 256 into 0 and -1 into 255.
  context.multiply_alpha(static_cast<std::uint8_t>(std::clamp(how.alpha, 0, 255)));
  context.draw(b, (how.flags & draw_additive) ? quorvellis::blend_mode::add : quorvellis::blend_mode::blend);
}

// The whole bitmap's source size, exchanged for a quarter turn.
quorvellis::vector2<int> whole_size(const quorvellis::bitmap& b, int flags) {
  // draw_region clips before it turns, so the clip needs the turned size: 64 by 32 becomes 32 by
  // 64.
  const quorvellis::vector2<int> size = b.size();
  if (flags & draw_quarter_turn) return {size.y, size.x};
  return size;
}

}  // namespace

void draw_bitmap_region(const quorvellis::bitmap& b, int dst_x, int dst_y, int src_x, int src_y, int width,
                        int height, int flags, int alpha, quorvellis::color multiply, quorvellis::color grey,
                        quorvellis::color add) {
  draw_region(b, {dst_x, dst_y, width, height, src_x, src_y, width, height}, {flags, alpha, multiply, grey, add});
}

void draw_bitmap_region_stretched(const quorvellis::bitmap& b, int dst_x, int dst_y, int dst_width, int dst_height,
                                  int src_x, int src_y, int width, int height, int flags, int alpha,
                                  quorvellis::color multiply, quorvellis::color grey, quorvellis::color add) {
  draw_region(b, {dst_x, dst_y, dst_width, dst_height, src_x, src_y, width, height},
              {flags, alpha, multiply, grey, add});
}

void draw_bitmap_region_pixels(const quorvellis::bitmap& b, int dst_x, int dst_y, int src_x, int src_y, int width,
                               int height, int flags, int alpha, quorvellis::color multiply, quorvellis::color grey,
                               quorvellis::color add) {
  // Source and destination share the same w and h, so draw_region takes its unscaled path.
  const std::int64_t w = width * one_pixel, h = height * one_pixel;
  draw_region(b, {dst_x * one_pixel, dst_y * one_pixel, w, h, src_x * one_pixel, src_y * one_pixel, w, h},
              {flags, alpha, multiply, grey, add});
}

void draw_bitmap(const quorvellis::bitmap& b, int x, int y, int flags, int alpha, quorvellis::color multiply,
                 quorvellis::color grey, quorvellis::color add) {
  const quorvellis::vector2<int> size = whole_size(b, flags);
  const std::int64_t w = size.x * one_pixel, h = size.y * one_pixel;
  draw_region(b, {x * one_pixel, y * one_pixel, w, h, 0, 0, w, h}, {flags, alpha, multiply, grey, add});
}

// x and y are already in 24.8 here: 2560 means pixel 10, where draw_bitmap would take 10.
void draw_bitmap_fixed(const quorvellis::bitmap& b, int x, int y, int flags, int alpha, quorvellis::color multiply,
                       quorvellis::color grey, quorvellis::color add) {
  const quorvellis::vector2<int> size = whole_size(b, flags);
  const std::int64_t w = size.x * one_pixel, h = size.y * one_pixel;
  draw_region(b, {x, y, w, h, 0, 0, w, h}, {flags, alpha, multiply, grey, add});
}

}  // namespace corvane::vantrel
