// Moving the octagon through the world: the sweep that finds how far it
// can go in one of the eight directions, and the walk along the ground.
#include <algorithm>
#include <climits>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/direction.hpp"
#include "game/world/entity.hpp"
#include "game/world/tile_probes.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

bool valid_direction(int dir) { return dir >= 0 && dir <= 7; }

// A negative distance goes the other way; INT_MIN, which has no opposite,
// is taken as INT_MAX.
void make_positive(int& dir, int& dist) {
  if (dist >= 0) return;
  dir ^= 4;
  dist = dist == INT_MIN ? INT_MAX : -dist;
}

// Per direction, the edges that can stop a move: those whose outward
// normal points against it.
constexpr edge_selection sweep_edges[8] = {
    {cell_edge::bottom | cell_edge::falling_ceiling | cell_edge::rising_ceiling, box_side::bottom, box_side::top},
    {cell_edge::left | cell_edge::bottom | cell_edge::falling_ceiling, box_side::bottom | box_side::left,
     box_side::top | box_side::right},
    {cell_edge::left | cell_edge::rising_floor | cell_edge::falling_ceiling, box_side::left, box_side::right},
    {cell_edge::top | cell_edge::left | cell_edge::rising_floor, box_side::top | box_side::left,
     box_side::right | box_side::bottom},
    {cell_edge::top | cell_edge::rising_floor | cell_edge::falling_floor, box_side::top, box_side::bottom},
    {cell_edge::top | cell_edge::right | cell_edge::falling_floor, box_side::top | box_side::right,
     box_side::left | box_side::bottom},
    {cell_edge::right | cell_edge::falling_floor | cell_edge::rising_ceiling, box_side::right, box_side::left},
    {cell_edge::bottom | cell_edge::right | cell_edge::rising_ceiling, box_side::bottom | box_side::right,
     box_side::left | box_side::top},
};

// The band the box sweeps moving dist in d, widened into the box where
// the cut corners leave room.
scan_region sweep_region(int d, const fine_octagon& o, long long dist) {
  const long long l = o.left, t = o.top, r = o.right, b = o.bottom, c = o.cut;
  switch (d) {
    case 0: return {l, t - dist, r, t + c};
    case 1: return {l + c, t - dist, r + dist, b - c};
    case 2: return {r - c, t, r + dist, b};
    case 3: return {l + c, t + c, r + dist, b + dist};
    case 4: return {l, b - c, r, b + dist};
    case 5: return {l - dist, t + c, r - c, b + dist};
    case 6: return {l - dist, t, l + c, b};
    default: return {l - dist, t - dist, r - c, b - c};
  }
}

// Drops the part of the edge behind the box's trailing support line.
void keep_ahead(int d, const fine_octagon& o, edge_part& part) {
  const long long l = o.left, t = o.top, r = o.right, b = o.bottom, c = o.cut;
  switch (d) {
    case 0: part.keep_at_most(0, 1, b); break;
    case 1: part.keep_at_least(1, -1, l - b + c); break;
    case 2: part.keep_at_least(1, 0, l); break;
    case 3: part.keep_at_least(1, 1, l + t + c); break;
    case 4: part.keep_at_least(0, 1, t); break;
    case 5: part.keep_at_most(1, -1, r - t - c); break;
    case 6: part.keep_at_most(1, 0, r); break;
    default: part.keep_at_most(1, 1, r + b - c); break;
  }
}

// How far the box moves in d before it first touches the edge, assuming
// their paths cross (which is not checked); negative for an edge beside or
// behind it.
long long contact_distance(int d, const fine_octagon& o, const tile_edge& edge) {
  edge_part part(edge);
  keep_ahead(d, o, part);
  if (!part.has_length()) return -1;
  const long long xa = part.x_at(part.first), ya = part.y_at(part.first);
  const long long xb = part.x_at(part.last), yb = part.y_at(part.last);
  const long long min_x = std::min(xa, xb), max_x = std::max(xa, xb);
  const long long min_y = std::min(ya, yb), max_y = std::max(ya, yb);
  const long long min_u = std::min(xa + ya, xb + yb), max_u = std::max(xa + ya, xb + yb);
  const long long min_v = std::min(xa - ya, xb - yb), max_v = std::max(xa - ya, xb - yb);
  const long long l = o.left, t = o.top, r = o.right, b = o.bottom, c = o.cut;
  // A diagonal move closes a diagonal gap two units per step; the halving
  // truncates toward zero.
  switch (d) {
    case 0: return std::max({t - max_y, (l + t + c) - max_u, min_v - (r - t - c)});
    case 1: return std::max({min_x - r, t - max_y, (min_v - (r - t - c)) / 2});
    case 2: return std::max({min_x - r, min_u - (r + b - c), min_v - (r - t - c)});
    case 3: return std::max({min_x - r, min_y - b, (min_u - (r + b - c)) / 2});
    case 4: return std::max({min_y - b, min_u - (r + b - c), (l - b + c) - max_v});
    case 5: return std::max({l - max_x, min_y - b, ((l - b + c) - max_v) / 2});
    case 6: return std::max({l - max_x, (l + t + c) - max_u, (l - b + c) - max_v});
    default: return std::max({l - max_x, t - max_y, ((l + t + c) - max_u) / 2});
  }
}

// free_distance, for a box of the given shape at the asker's position (read
// from the asker when shape is null).
int free_distance_of(const scan_asker& asker, int dir, int dist, const box_shape* shape) {
  make_positive(dir, dist);
  if (dist == 0) return 0;
  if (asker.ignores_walls()) return dist;
  if (!valid_direction(dir)) {
    error_log("Invalid dir: %s", dir);
    return 0;
  }
  const entity& e = asker.self;
  const fine_octagon o = shape ? octagon_at(*shape, e.x(), e.y()) : fine_octagon_of(e);
  const scan_region region = sweep_region(dir, o, dist);
  if (region.empty()) return dist;
  long long result = dist;
  auto on_edge = [&](const tile_edge& edge) {
    const long long t = contact_distance(dir, o, edge);
    if (t >= 0) result = std::min(result, t);
    return result == 0;  // nothing can come nearer
  };
  scan_edges(asker, region, sweep_edges[dir], on_edge);
  return static_cast<int>(result);
}

// move, likewise, for a box of e's present shape; the asker is e.
int move_of(entity& e, const scan_asker& asker, int dir, int dist, const box_shape& shape) {
  make_positive(dir, dist);
  if (dist == 0) return 0;
  const int moved = free_distance_of(asker, dir, dist, &shape);
  // A direction without a step moves nothing, even for an object that
  // ignores walls. A blocked move leaves the box where the index has it
  // (a box that changes in place tells the index itself), and a resting
  // mover is blocked every tick.
  if (!valid_direction(dir) || moved == 0) return 0;
  const int x = wrapping_add(e.x(), moved * direction::dx[dir]), y = wrapping_add(e.y(), moved * direction::dy[dir]);
  const fine_octagon there = octagon_at(shape, x, y);
  e.set_position(x, y, {there.left, there.top, there.right, there.bottom});
  return moved;
}

}  // namespace

int entity::free_distance(int dir, int dist) const { return free_distance_of(scan_asker(*this), dir, dist, nullptr); }

int entity::move(int dir, int dist) {
  if (dist == 0) return 0;  // before the box is read: a resting mover asks often
  return move_of(*this, scan_asker(*this), dir, dist, box_shape_of(*this));
}

int entity::walk(int dir, int dist) {
  make_positive(dir, dist);
  if (dir != direction::right && dir != direction::left) return 0;
  const bool right = dir == direction::right;
  // The three kinds of ground, each a touch probe over a one-unit spot
  // under the flat bottom or over a bottom corner square, read from the box
  // as it stands after the previous step: the slope going down, the flat
  // ground, the slope going up. Walking left, the flat-ground spot lies one
  // unit beyond the flat bottom's left end (the mirror would be just inside
  // it); level designs rely on that.
  // The box's shape and what the scans ask of the walker stay while it
  // walks; only its place changes.
  int rem = dist;
  const box_shape shape = box_shape_of(*this);
  const scan_asker asker(*this);
  fine_octagon o = octagon_at(shape, x_, y_);
  const long long c = o.cut;
  const bool down_slope =
      right ? touches(asker, direction::down_left, o, {o.left + c, o.bottom, o.left + c + 1, o.bottom + 1})
            : touches(asker, direction::down_right, o, {o.right - c - 1, o.bottom, o.right - c, o.bottom + 1});
  if (down_slope) {
    const int m = move_of(*this, asker, right ? direction::down_right : direction::down_left, dist, shape);
    if (m == dist) return dist;
    rem = dist - m;
  }
  o = octagon_at(shape, x_, y_);
  const bool flat = right ? touches(asker, direction::down, o, {o.right - c - 1, o.bottom, o.right - c, o.bottom + 1})
                          : touches(asker, direction::down, o, {o.left + c - 1, o.bottom, o.left + c, o.bottom + 1});
  if (flat) {
    const int m = move_of(*this, asker, dir, rem, shape);
    if (m == rem) return dist;
    rem -= m;
  }
  o = octagon_at(shape, x_, y_);
  const bool up_slope = right ? touches(asker, direction::down_right, o, {o.right - c, o.bottom - c, o.right, o.bottom})
                              : touches(asker, direction::down_left, o, {o.left, o.bottom - c, o.left + c, o.bottom});
  if (up_slope) return dist + move_of(*this, asker, right ? direction::up_right : direction::up_left, rem, shape) - rem;
  return dist - rem;
}

int entity::walk_unchecked(int dir, int dist) {
  make_positive(dir, dist);
  int steps[3];
  if (dir == direction::right) {
    steps[0] = direction::down_right, steps[1] = direction::right, steps[2] = direction::up_right;
  } else if (dir == direction::left) {
    steps[0] = direction::down_left, steps[1] = direction::left, steps[2] = direction::up_left;
  } else {
    return 0;
  }
  const int f = move(steps[0], dist);
  if (f == dist) return dist;
  const int g = move(steps[1], dist - f);
  if (g == dist - f) return dist;
  return f + g + move(steps[2], dist - f - g);
}

bool entity::can_fall(bool check_diagonals) const {
  const box_shape shape = box_shape_of(*this);
  const scan_asker asker(*this);
  if (supported_at(asker, octagon_at(shape, x_, y_))) return false;
  if (!check_diagonals) return true;
  return free_distance_of(asker, direction::down, 1, &shape) != 0 ||
         free_distance_of(asker, direction::down_left, 1, &shape) != 0 ||
         free_distance_of(asker, direction::down_right, 1, &shape) != 0;
}

}  // namespace corvane::vantrel
