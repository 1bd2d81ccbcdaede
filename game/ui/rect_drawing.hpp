// Filled rectangles and one-pixel outlines on the game screen, in blend
// mode 0 through a fresh copy of screen_context. Colours are 0xTTRRGGBB
// (TT 0 opaque).
#pragma once

#include <functional>

#include "quorvellis/color_transform.hpp"

namespace corvane::vantrel {

namespace seams {
// Tests only: sees every fill (outlines are four) as it starts, in 24.8;
// the fill then goes on.
extern std::function<void(int x, int y, int width, int height, quorvellis::color c)> fill_hook;
}  // namespace seams

// In game-screen pixels, which pass through 24.8 fixed point: they must lie
// within the signed 24-bit range.
// [x, x + width) x [y, y + height); nothing when width or height is below 1.
void fill_rect(int x, int y, int width, int height, quorvellis::color c);
// The top and bottom rows when width > 0, the left and right columns when
// height > 0.
void draw_rect(int x, int y, int width, int height, quorvellis::color c);

// The same in 24.8 fixed point (256 = one pixel): edges are rounded down to
// whole pixels, outlines are 256 wide, and the emptiness test counts 1/256
// pixels.
void fill_rect_fixed(int x, int y, int width, int height, quorvellis::color c);
void draw_rect_fixed(int x, int y, int width, int height, quorvellis::color c);

}  // namespace corvane::vantrel
