// The walk over a rectangle: row by row from y0 to y1 - 1, each row from x0
// to x1 - 1. The end position is (x0, y1).
#pragma once

namespace corvane {

struct rect_iterator {
  rect_iterator(int x0, int y0, int x1, int y1)
      : x0(x0), y0(y0), x1(x1), y1(y1), x(x0), y(x1 <= x0 || y1 <= y0 ? y1 : y0) {}

  bool at_end() const { return x == x0 && y == y1; }

  void increment() {
    if (x + 1 < x1) {
      ++x;
      return;
    }
    // After the last row this is the end position (x0, y1).
    x = x0;
    ++y;
  }

  friend bool operator==(const rect_iterator&, const rect_iterator&) = default;

  int x0, y0, x1, y1;
  int x, y;
};

}  // namespace corvane
