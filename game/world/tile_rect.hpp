// A rectangle of 32 x 32-pixel tiles.
#pragma once

namespace corvane::vantrel::game {

// x1 and y1 are exclusive.
struct tile_rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  bool operator==(const tile_rect&) const = default;
};

}  // namespace corvane::vantrel::game
