// The directed edges the collision probes and sweeps look at: the sides
// and diagonals of a cell's shape byte, the sides of another object's
// rectangle and the edges of the level. An edge runs `length` units from
// (x, y) in direction `dir` and blocks from the side its outward normal,
// (dir + 2) mod 8, points to. Every cell is 256 x 256 units whatever the
// tile size.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/world/direction.hpp"
#include "util/function_ref.hpp"

namespace corvane::vantrel {

inline constexpr int cell_units = 256;

// Bits of a cell's shape byte: each one edge of the cell.
namespace cell_edge {
inline constexpr unsigned top = 0x01;
inline constexpr unsigned left = 0x02;
inline constexpr unsigned bottom = 0x04;
inline constexpr unsigned right = 0x08;
inline constexpr unsigned rising_floor = 0x10;   // lower-right half solid
inline constexpr unsigned falling_floor = 0x20;  // lower-left half solid
inline constexpr unsigned falling_ceiling = 0x40;  // upper-right half solid
inline constexpr unsigned rising_ceiling = 0x80;   // upper-left half solid
inline constexpr unsigned sides = 0x0f;
}  // namespace cell_edge

// Bits of cell flags the probes read.
inline constexpr unsigned cell_water_flag = 0x01;
inline constexpr unsigned cell_ceiling_flag = 0x08;

// Sides of a rectangle: of another object's box, or of the level.
namespace box_side {
inline constexpr unsigned top = 1;
inline constexpr unsigned right = 2;
inline constexpr unsigned bottom = 4;
inline constexpr unsigned left = 8;
}  // namespace box_side

struct tile_edge {
  long long x, y;
  int dir;
  long long length;

  long long end_x() const { return x + length * direction::dx[dir]; }
  long long end_y() const { return y + length * direction::dy[dir]; }
};

// What one scan passes to its handler.
struct edge_selection {
  unsigned cell_bits = 0;
  unsigned object_sides = 0;  // box_side bits: the other objects' sides
  unsigned level_edges = 0;   // box_side bits: the level's edges
};

// The edge of one shape bit of the cell at (column, row).
tile_edge cell_bit_edge(unsigned bit, int column, int row);

// The handler of a scan: called once per edge found; returning true ends
// the scan. A non-owning reference, so scans allocate nothing.
using edge_handler = function_ref<bool(const tile_edge&)>;

// A region of the world in 1/8 pixel, x1 and y1 exclusive.
struct scan_region {
  long long x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

class entity;

// What the collision scans ask of the object they move or probe for. Bits,
// so that an answer is made and returned in one register: five separate
// bytes are stored one by one and read back as a word, which stalls.
struct collision_answers {
  bool solid : 1, underwater_only : 1, ceiling_crawler : 1, leaves_room : 1, ignores_walls : 1;
};

// The object behind a scan. What the scans ask of it is read on first use,
// all at once, and then kept, so a walk or fall test that scans many times
// reads it once; it must not outlive the question it serves, since the
// object's answers may change between ticks.
class scan_asker {
 public:
  explicit scan_asker(const entity& e) : self(e) {}
  scan_asker(const scan_asker&) = delete;
  scan_asker& operator=(const scan_asker&) = delete;

  const entity& self;

  bool solid() const { return answers().solid; }
  bool underwater_only() const { return answers().underwater_only; }
  bool ceiling_crawler() const { return answers().ceiling_crawler; }
  bool leaves_room() const { return answers().leaves_room; }
  bool ignores_walls() const { return answers().ignores_walls; }

 private:
  const collision_answers& answers() const {
    if (!read_) {
      answers_ = read(self);
      read_ = true;
    }
    return answers_;
  }
  // entity::collision, out of line: the entity is incomplete here.
  static collision_answers read(const entity& e);

  mutable collision_answers answers_{};
  mutable bool read_ = false;
};

// The fine collision octagon: the box's sides L, T, R, B and the cut c,
// all in 1/8 pixel, wide enough that no sum of them overflows.
struct fine_octagon {
  long long left, top, right, bottom, cut;
};

// The octagon apart from the position, read once by a walk or fall test
// that asks several questions of one box as it moves: the box's reach left
// of and above the position, its size and the cut, in 1/8 pixel.
// box_shape_of and fine_octagon_of (in entity.hpp) read them off an entity.
struct box_shape {
  long long hot_x, hot_y, width, height, cut;
};

// The octagon of that shape at position (x, y): the same sums as
// fine_box_of.
inline fine_octagon octagon_at(const box_shape& s, int x, int y) {
  const long long left = static_cast<long long>(x) - s.hot_x, top = static_cast<long long>(y) - s.hot_y;
  return {left, top, left + s.width, top + s.height, s.cut};
}

// The part of an edge that a bound on one axis keeps: the points
// P0 + s * step(dir) with first <= s <= last. Kept parts of positive length
// have first < last. Inline: every sweep clips each edge it meets.
struct edge_part {
  tile_edge edge;
  long long first, last;

  explicit edge_part(const tile_edge& e) : edge(e), first(std::min(0LL, e.length)), last(std::max(0LL, e.length)) {}
  // Keeps the points with a * x + b * y >= bound, or <= bound; a and b are
  // -1, 0 or 1.
  void keep_at_least(int a, int b, long long bound) {
    // Along the edge the axis value is start + s * k, k being -2 to 2, so
    // the bound on s is a quotient by 1 or 2: a shift, which rounds down,
    // where a division would cost more than the rest of the clip.
    const long long start = a * edge.x + b * edge.y;
    const int k = a * direction::dx[edge.dir] + b * direction::dy[edge.dir];
    if (k == 0) {
      if (start < bound) last = first - 1;
    } else if (k > 0) {
      // s >= ceil((bound - start) / k)
      first = std::max(first, -((start - bound) >> (k - 1)));
    } else {
      // s <= floor((bound - start) / k)
      last = std::min(last, (start - bound) >> (-k - 1));
    }
  }
  void keep_at_most(int a, int b, long long bound) { keep_at_least(-a, -b, -bound); }
  bool has_length() const { return first < last; }
  long long x_at(long long s) const { return edge.x + s * direction::dx[edge.dir]; }
  long long y_at(long long s) const { return edge.y + s * direction::dy[edge.dir]; }
};

// entity::scan_edges for the asker.
void scan_edges(const scan_asker& asker, const scan_region& r, const edge_selection& selection,
                edge_handler handler);

}  // namespace corvane::vantrel
