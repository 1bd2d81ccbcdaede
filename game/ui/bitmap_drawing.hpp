// Bitmaps on the game screen through a copy of screen_context, mirrored,
// turned, faded, recoloured and blended as the flags ask.
#pragma once

#include <functional>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/color_transform.hpp"

namespace corvane::vantrel {

// Bits of the drawing flags.
inline constexpr int draw_mirror_x = 1;
inline constexpr int draw_mirror_y = 2;
// A quarter turn: the bitmap covers height x width.
inline constexpr int draw_quarter_turn = 4;
// Blend mode 1 (add) instead of 0 (premultiplied blend).
inline constexpr int draw_additive = 8;

// The colours of the identity colour transform.
inline constexpr quorvellis::color neutral_multiply = 0x00ffffff;

// The arguments of one draw_bitmap_region call; dst_width and dst_height
// are the size on screen, width and height unless the draw stretches.
struct bitmap_region_call {
  quorvellis::bitmap bitmap;
  int dst_x, dst_y, src_x, src_y, width, height, flags, alpha;
  quorvellis::color multiply, grey, add;
  int dst_width, dst_height;
};

namespace seams {
// Tests only: sees every bitmap draw of the four functions below as it
// starts (before the size check), in 24.8 fixed point; the draw then goes on.
extern std::function<void(const bitmap_region_call&)> bitmap_region_hook;
}  // namespace seams

// The source rectangle (src_x, src_y, width, height) of the bitmap with its
// corner (src_x, src_y) at (dst_x, dst_y); all six in 24.8 fixed point
// (256 = one pixel). Nothing when width or height is 0 or below. `alpha`
// 0..255 scales the opacity; multiply, grey and add build the colour
// transform of quorvellis::color_transform.
void draw_bitmap_region(const quorvellis::bitmap& b, int dst_x, int dst_y, int src_x, int src_y, int width,
                        int height, int flags = 0, int alpha = 255, quorvellis::color multiply = neutral_multiply,
                        quorvellis::color grey = 0, quorvellis::color add = 0);
// The source rectangle stretched onto the rectangle (dst_x, dst_y,
// dst_width, dst_height); all eight in 24.8. Nothing when a size is 0 or
// below.
void draw_bitmap_region_stretched(const quorvellis::bitmap& b, int dst_x, int dst_y, int dst_width, int dst_height,
                                  int src_x, int src_y, int width, int height, int flags = 0, int alpha = 255,
                                  quorvellis::color multiply = neutral_multiply, quorvellis::color grey = 0,
                                  quorvellis::color add = 0);
// The same in whole pixels.
void draw_bitmap_region_pixels(const quorvellis::bitmap& b, int dst_x, int dst_y, int src_x, int src_y, int width,
                               int height, int flags = 0, int alpha = 255,
                               quorvellis::color multiply = neutral_multiply, quorvellis::color grey = 0,
                               quorvellis::color add = 0);

// The whole bitmap with its top-left corner at (x, y): pixels, or 24.8.
void draw_bitmap(const quorvellis::bitmap& b, int x, int y, int flags = 0, int alpha = 255,
                 quorvellis::color multiply = neutral_multiply, quorvellis::color grey = 0,
                 quorvellis::color add = 0);
void draw_bitmap_fixed(const quorvellis::bitmap& b, int x, int y, int flags = 0, int alpha = 255,
                       quorvellis::color multiply = neutral_multiply, quorvellis::color grey = 0,
                       quorvellis::color add = 0);

}  // namespace corvane::vantrel
