#include <algorithm>

#include "game/ui/tile_set.hpp"
#include "game/world/hud.hpp"

namespace corvane::vantrel::game {

namespace {

constexpr int segment = 16;
constexpr int end_pixels = 15;
constexpr int first_frame_tile = 0, middle_frame_tile = 1, end_frame_tile = 2;

// Loaded on the first bar and kept for the run.
tileset_handle& bar_tiles() {
  static tileset_handle handle("status_bars");
  return handle;
}

void draw_whole(int index, int x, int y) {
  if (const auto tile = bar_tiles().tile(index)) tile->draw(x, y, 0, 0, 255);
}

void draw_part(int index, int x, int y, int width) {
  if (const auto tile = bar_tiles().tile(index)) tile->draw_part(x, y, 0, 0, 0, 0, width, segment, 255);
}

}  // namespace

void draw_status_bar(int x, int y, int kind, bool right_aligned, int length, int value) {
  const int x0 = right_aligned ? x - (length + 17) : x;
  const int cap = 3 * kind + 3, fill = cap + 1, end_fill = cap + 2;
  draw_whole(cap, x0, y);
  const int middle = length - end_pixels;
  for (int o = 0; o < middle; o += segment) {
    const int w = std::min(segment, middle - o);
    const int at = x0 + segment + o;
    if (o < value) draw_part(fill, at, y, std::min(value - o, w));
    draw_part(o == 0 ? first_frame_tile : middle_frame_tile, at, y, w);
  }
  const int end_x = x0 + length + 1;
  if (value >= length - 14) draw_part(end_fill, end_x, y, std::min(value - length + end_pixels, end_pixels));
  draw_whole(end_frame_tile, end_x, y);
}

}  // namespace corvane::vantrel::game
