/*
 * Draws filled and outlined rectangles by clipping a context and filling what the clip leaves.
 * Whole-pixel calls are multiplied up to 24.8 fixed point first, so both kinds of call share the
 * same two helpers, and an outline is itself built from thin fills.
 */
#include "game/ui/rect_drawing.hpp"

#include <cstdint>

#include "game/ui/fixed_pixels.hpp"
#include "game/ui/render_contexts.hpp"

namespace corvane::vantrel {

std::function<void(int, int, int, int, quorvellis::color)> seams::fill_hook;

namespace {

void fill_fixed(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, quorvellis::color c) {
  if (seams::fill_hook)
    seams::fill_hook(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height), c);
  // Counted in 1/256 pixel, and tested after the hook, which therefore sees empty fills too.
  if (width < 1 || height < 1) return;
  quorvellis::render_context area = screen_context_copy();
  // The far edge is converted from the sum, not from a rounded width, so adjoining rectangles
  // share an edge. With x 128 and width 256 the edges are pixels 0 and 1. Clipping the copy leaves
  // screen_context's own clip unchanged.
  area.clip(to_pixel(x), to_pixel(y), to_pixel(x + width), to_pixel(y + height));
  area.fill(c, quorvellis::blend_mode::blend);
}

void outline_fixed(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, quorvellis::color c) {
  if (width > 0) {
    fill_fixed(x, y, width, one_pixel, c);
    fill_fixed(x, y + height - one_pixel, width, one_pixel, c);
  }
  if (height > 0) {
    fill_fixed(x, y, one_pixel, height, c);
    fill_fixed(x + width - one_pixel, y, one_pixel, height, c);
  }
}

}  // namespace

void fill_rect(int x, int y, int width, int height, quorvellis::color c) {
  fill_fixed(x * one_pixel, y * one_pixel, width * one_pixel, height * one_pixel, c);
}

void draw_rect(int x, int y, int width, int height, quorvellis::color c) {
  outline_fixed(x * one_pixel, y * one_pixel, width * one_pixel, height * one_pixel, c);
}

void fill_rect_fixed(int x, int y, int width, int height, quorvellis::color c) { fill_fixed(x, y, width, height, c); }

void draw_rect_fixed(int x, int y, int width, int height, quorvellis::color c) {
  outline_fixed(x, y, width, height, c);
}

}  // namespace corvane::vantrel
