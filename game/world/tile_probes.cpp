// The touch questions: is there an edge exactly on the line of one side of
// the octagon, or just beyond one end of that side, or under the flat
// bottom.
#include "game/world/tile_probes.hpp"

#include <algorithm>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

namespace {

bool valid_direction(int dir) { return dir >= 0 && dir <= 7; }

// Per direction: the shape bit whose edge is parallel to the side facing
// it and faces that side, the other objects' side facing it and the level
// edge in that direction (straight directions only).
constexpr unsigned touch_bits[8] = {cell_edge::bottom,       cell_edge::falling_ceiling, cell_edge::left,
                                    cell_edge::rising_floor, cell_edge::top,             cell_edge::falling_floor,
                                    cell_edge::right,        cell_edge::rising_ceiling};
constexpr unsigned touch_object_sides[8] = {box_side::bottom, 0, box_side::left, 0, box_side::top, 0, box_side::right, 0};
constexpr unsigned touch_level_edges[8] = {box_side::top, 0, box_side::right, 0, box_side::bottom, 0, box_side::left, 0};

// The gap between the side facing d and the edge, along the side's normal;
// negative when the edge reaches into the box.
long long touch_gap(int d, const fine_octagon& o, const tile_edge& e) {
  const long long x0 = e.x, y0 = e.y, x1 = e.end_x(), y1 = e.end_y();
  switch (d) {
    case 0: return o.top - std::max(y0, y1);
    case 1: return std::min(x0 - y0, x1 - y1) - (o.right - o.top - o.cut);
    case 2: return std::min(x0, x1) - o.right;
    case 3: return std::min(x0 + y0, x1 + y1) - (o.right + o.bottom - o.cut);
    case 4: return std::min(y0, y1) - o.bottom;
    case 5: return (o.left - o.bottom + o.cut) - std::max(x0 - y0, x1 - y1);
    case 6: return o.left - std::max(x0, x1);
    default: return (o.left + o.top + o.cut) - std::max(x0 + y0, x1 + y1);
  }
}

}  // namespace

bool touches(const scan_asker& asker, int rule, const fine_octagon& o, const scan_region& region) {
  bool touching = false;
  auto on_edge = [&](const tile_edge& edge) {
    touching = touch_gap(rule, o, edge) == 0;
    return touching;
  };
  scan_edges(asker, region, {touch_bits[rule], touch_object_sides[rule], touch_level_edges[rule]}, on_edge);
  return touching;
}

bool entity::touch_probe(int rule, const scan_region& region) const {
  return valid_direction(rule) && touches(scan_asker(*this), rule, fine_octagon_of(*this), region);
}

bool entity::blocked(int dir) const {
  if (!valid_direction(dir)) return false;
  const fine_octagon o = fine_octagon_of(*this);
  const long long l = o.left, t = o.top, r = o.right, b = o.bottom, c = o.cut;
  // Just outside the side facing dir: a strip one unit thick along a flat
  // side, the corner's c x c square for a cut.
  const scan_region regions[8] = {
      {l + c, t - 1, r - c, t}, {r - c, t, r, t + c}, {r, t + c, r + 1, b - c}, {r - c, b - c, r, b},
      {l + c, b, r - c, b + 1}, {l, b - c, l + c, b}, {l - 1, t + c, l, b - c}, {l, t, l + c, t + c},
  };
  return touches(scan_asker(*this), dir, o, regions[dir]);
}

bool entity::blocked_beside(int dir, int extent) const {
  if (!valid_direction(dir)) return false;
  if (extent == 0) return true;
  const fine_octagon o = fine_octagon_of(*this);
  const long long l = o.left, t = o.top, r = o.right, b = o.bottom, c = o.cut;
  const long long k = extent < 0 ? -static_cast<long long>(extent) : extent;
  // Past the side's start (positive extent) or its end (negative), walking
  // the outline clockwise; under the flat bottom a positive extent stays
  // under its right end, which the monsters' ledge checks rely on.
  const scan_region past_start[8] = {
      {l + c - k, t - 1, l + c, t}, {r - c - k, t - k, r - c, t}, {r, t + c - k, r + 1, t + c},
      {r, b - c - k, r + k, b - c}, {r - c - k, b, r - c, b + 1}, {l + c, b, l + c + k, b + k},
      {l - 1, b - c, l, b - c + k}, {l - k, t + c, l, t + c + k},
  };
  const scan_region past_end[8] = {
      {r - c, t - 1, r - c + k, t}, {r, t + c, r + k, t + c + k}, {r, b - c, r + 1, b - c + k},
      {r - c - k, b, r - c, b + k}, {l + c - k, b, l + c, b + 1}, {l - k, b - c - k, l, b - c},
      {l - 1, t + c - k, l, t + c}, {l + c, t - k, l + c + k, t},
  };
  return touches(scan_asker(*this), dir, o, extent > 0 ? past_start[dir] : past_end[dir]);
}

bool entity::supported() const { return supported_at(scan_asker(*this), fine_octagon_of(*this)); }

bool supported_at(const scan_asker& asker, const fine_octagon& o) {
  const long long from = o.left + o.cut, to = o.right - o.cut;
  bool carried = false;
  // Only the part of an edge under the flat bottom carries it.
  auto on_edge = [&](const tile_edge& edge) {
    edge_part part(edge);
    part.keep_at_least(1, 0, from);
    part.keep_at_most(1, 0, to);
    if (!part.has_length()) return false;
    carried = std::min(part.y_at(part.first), part.y_at(part.last)) == o.bottom;
    return carried;
  };
  const edge_selection floors{cell_edge::top | cell_edge::rising_floor | cell_edge::falling_floor, box_side::top,
                              box_side::bottom};
  scan_edges(asker, {from, o.bottom, to, o.bottom + 1}, floors, on_edge);
  return carried;
}

}  // namespace corvane::vantrel
