// How actors draw themselves into the level: below the water line with the
// underwater look, and repeated across the seams of levels that wrap. All
// positions and sizes are in 1/256 pixel.
#pragma once

#include "game/ui/tile_ref.hpp"
#include "game/world/frame_view.hpp"
#include "quorvellis/color_transform.hpp"

namespace corvane::vantrel::game {

// Where water begins in the span [y_top, y_bottom) of level column x: the
// top of the first water cell, no higher than y_top; y_bottom when there
// is none, and always in an overland level.
int water_line(int x, int y_top, int y_bottom);

// Relative to the view. Drawn at (x, y), and again one playfield width to
// the left, one height up, or both, as the current level wraps; the
// renderer clips the copies off screen. The tile reference's own flags are
// ORed into `flags`. The tile's part from (src_x, src_y), width x height,
// is drawn at its own size.
void draw_tile_wrapped(const tile_ref& tile, int x, int y, int time, int flags, int src_x, int src_y, int width,
                       int height, int alpha);
void fill_rect_wrapped(int x, int y, int width, int height, quorvellis::color c);

// At level position (x, y): the part of the tile below the water line gets
// the underwater look.
void draw_tile_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags, int src_x,
                        int src_y, int width, int height, int alpha);
// The same for the whole tile stretched to width x height, its rows split
// at the water line in the share the drawn rows are. Nothing for a missing
// tile or a size of 0 or below.
void draw_tile_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags, int width,
                        int height, int alpha);
// The whole tile at its own size: its set's tile size, 32 pixels more each
// way for the glow (colour mode 6), width and height exchanged for a
// quarter turn.
void draw_tile_ref_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags,
                            int alpha);
// At level position (x, y); below the water line the colour is darkened
// and tinted blue-green. Nothing when width or height is not positive.
void fill_rect_in_water(const frame_view& view, int x, int y, int width, int height, quorvellis::color c);

// The colour a fill takes under water: opaque, each channel halved, green
// and blue raised by 0x40.
constexpr quorvellis::color underwater_color(quorvellis::color c) { return ((c >> 1) & 0x7f7f7f) + 0x4040; }

}  // namespace corvane::vantrel::game
