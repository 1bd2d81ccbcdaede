#include <algorithm>
#include <cstdint>

#include "game/ui/screen_fit.hpp"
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

// A piece from x over width pixels shows on the screen. Positions are 64-bit:
// a bar may be as long as any int, and reach far off the screen.
bool on_screen(std::int64_t x, std::int64_t width) { return x < game_screen_width && x + width > 0; }

void draw_whole(int index, std::int64_t x, int y) {
  if (!on_screen(x, segment)) return;
  if (const auto tile = bar_tiles().tile(index)) tile->draw(static_cast<int>(x), y, 0, 0, 255);
}

void draw_part(int index, std::int64_t x, int y, int width) {
  if (!on_screen(x, width)) return;
  if (const auto tile = bar_tiles().tile(index))
    tile->draw_part(static_cast<int>(x), y, 0, 0, 0, 0, width, segment, 255);
}

}  // namespace

// Only the segments on the screen are drawn, so a bar costs at most a
// screen's width of them whatever its length.
void draw_status_bar(int x, int y, int kind, bool right_aligned, int length, int value) {
  if (y >= game_screen_height || y + segment <= 0) return;
  const std::int64_t l = length, v = value;
  const std::int64_t x0 = right_aligned ? x - (l + 17) : x;
  const int cap = 3 * kind + 3, fill = cap + 1, end_fill = cap + 2;
  draw_whole(cap, x0, y);
  const std::int64_t middle = l - end_pixels;
  // The segments wholly left of the screen are passed over.
  const std::int64_t first = x0 + segment + segment <= 0 ? -(x0 + segment) / segment * segment : 0;
  for (std::int64_t o = first; o < middle && x0 + segment + o < game_screen_width; o += segment) {
    const int w = static_cast<int>(std::min<std::int64_t>(segment, middle - o));
    const std::int64_t at = x0 + segment + o;
    if (o < v) draw_part(fill, at, y, static_cast<int>(std::min<std::int64_t>(v - o, w)));
    draw_part(o == 0 ? first_frame_tile : middle_frame_tile, at, y, w);
  }
  const std::int64_t end_x = x0 + l + 1;
  if (v >= l - 14)
    draw_part(end_fill, end_x, y, static_cast<int>(std::min<std::int64_t>(v - l + end_pixels, end_pixels)));
  draw_whole(end_frame_tile, end_x, y);
}

}  // namespace corvane::vantrel::game
