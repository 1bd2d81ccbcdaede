#include "util/collision.hpp"

#include <limits>
#include <numeric>
#include <utility>

#include "util/log.hpp"

namespace corvane {

namespace {

using wide = __int128;

struct vec64 {
  std::int64_t x;
  std::int64_t y;
};

vec64 widen(int_vector v) { return {v.x, v.y}; }
vec64 operator-(int_vector a, int_vector b) { return {std::int64_t{a.x} - b.x, std::int64_t{a.y} - b.y}; }
std::int64_t dot(vec64 a, vec64 b) { return a.x * b.x + a.y * b.y; }
bool is_zero(vec64 v) { return v.x == 0 && v.y == 0; }
bool is_zero(int_vector v) { return v.x == 0 && v.y == 0; }

// Divided by the gcd of its components to keep later products small; the
// results do not depend on it. A zero vector stays zero.
vec64 lowest_terms(vec64 v) {
  const std::int64_t g = std::gcd(v.x, v.y);
  if (g == 0) return v;
  return {v.x / g, v.y / g};
}

vec64 normal(const edge& e) { return {std::int64_t{e.end.y} - e.start.y, std::int64_t{e.start.x} - e.end.x}; }

bool faces(const edge& world, int_vector movement) { return dot(widen(movement), normal(world)) < 0; }

wide floor_div(wide n, wide d) {
  wide q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}

// Steps shared by the sweep and the exact distance: the band across the
// movement that the self edge sweeps, and where the world edge comes nearest
// along the self edge's normal.
struct band_geometry {
  vec64 n;  // the self edge's normal, in lowest terms
  std::int64_t s, w0, w1;
  std::int64_t d0, d1;
};

std::optional<band_geometry> in_band(const edge& self, const edge& world, int_vector movement) {
  if (is_zero(movement)) return std::nullopt;
  band_geometry g;
  g.n = lowest_terms(normal(self));
  if (is_zero(g.n)) return std::nullopt;
  const vec64 q = lowest_terms({-std::int64_t{movement.y}, movement.x});
  g.s = dot(self.end - self.start, q);
  g.w0 = dot(world.start - self.start, q);
  g.w1 = dot(world.end - self.start, q);
  if (!(g.w1 < g.s && g.w0 > 0)) return std::nullopt;
  g.d0 = dot(world.start - self.start, g.n);
  g.d1 = dot(world.end - self.start, g.n);
  return g;
}

// The nearest point as a fraction num / den (den > 0) and its feature.
struct nearest_point {
  wide num;
  wide den;
  edge_feature feature;
};

nearest_point nearest(const band_geometry& g) {
  if (g.d0 < g.d1) {
    if (g.w0 <= g.s) return {g.d0, 1, world_start_point};
    // w0 > s > w1, so the denominator is negative and never zero.
    return {wide{g.d0} * (g.w1 - g.w0) + wide{g.s - g.w0} * (g.d1 - g.d0), wide{g.w1} - g.w0,
            crosses_self_end_path};
  }
  if (g.w1 < 0) return {wide{g.d0} * (g.w1 - g.w0) + wide{-g.w0} * (g.d1 - g.d0), wide{g.w1} - g.w0,
                        crosses_self_start_path};
  return {g.d1, 1, world_end_point};
}

}  // namespace

edge_contact sweep_edge(const edge& self, const edge& world, int_vector movement) {
  const edge_contact none{movement.x, movement.y, no_contact};
  if (is_zero(movement)) return {0, 0, no_contact};
  const std::optional<band_geometry> g = in_band(self, world, movement);
  if (!g) return none;
  const nearest_point p = nearest(*g);
  // The division drops its remainder, rounding toward zero.
  const wide d = p.num / p.den;
  if (d < 0) return none;  // behind the self edge
  const std::int64_t r = dot(g->n, widen(movement));
  if (r <= d) return none;  // the movement ends first
  // 0 <= d < r, so each result lies between 0 and the movement.
  return {static_cast<std::int32_t>(floor_div(movement.x * d, r)),
          static_cast<std::int32_t>(floor_div(movement.y * d, r)), p.feature};
}

std::optional<boost::rational<int>> edge_distance(const edge& self, const edge& world, int_vector movement) {
  const std::optional<band_geometry> g = in_band(self, world, movement);
  if (!g) return std::nullopt;
  nearest_point p = nearest(*g);
  if (p.den < 0) {
    p.num = -p.num;
    p.den = -p.den;
  }
  wide a = p.num < 0 ? -p.num : p.num;
  wide b = p.den;
  while (b != 0) {
    const wide t = a % b;
    a = b;
    b = t;
  }
  p.num /= a;
  p.den /= a;
  constexpr wide int_min = std::numeric_limits<int>::min();
  constexpr wide int_max = std::numeric_limits<int>::max();
  if (p.num < int_min || p.num > int_max || p.den > int_max) throw boost::bad_rational();
  return boost::rational<int>(static_cast<int>(p.num), static_cast<int>(p.den));
}

bool more_aligned(int_vector p1, int_vector p2, int_vector m) {
  const vec64 a1 = lowest_terms(widen(p1));
  const vec64 a2 = lowest_terms(widen(p2));
  const vec64 am = lowest_terms(widen(m));
  const wide a = dot(am, a1);
  const wide b = dot(am, a2);
  // Compares the cosines of the angles from m to p1 and to p2, squared with
  // their signs kept, without roots or division.
  const auto signed_square = [](wide v) { return v < 0 ? -v * v : v * v; };
  return signed_square(a) * dot(a2, a2) < signed_square(b) * dot(a1, a1);
}

collision collide(const std::vector<edge>& self, const std::vector<edge>& world, int_vector movement) {
  if (self.size() > 64) log(log_error, "Unable to report all collisions: self bounds > 64");
  if (world.size() > 64) log(log_error, "Unable to report all collisions: world bounds > 64");
  collision result{movement.x, movement.y, 0, 0};
  if (is_zero(movement)) return result;
  const auto squared_length = [](std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy; };
  for (std::size_t j = 0; j < world.size(); ++j) {
    if (!faces(world[j], movement)) continue;
    for (std::size_t i = 0; i < self.size(); ++i) {
      const edge_contact c = sweep_edge(self[i], world[j], movement);
      if (c.feature == no_contact || (c.dx == movement.x && c.dy == movement.y)) continue;
      const std::int64_t length = squared_length(c.dx, c.dy);
      const std::int64_t best = squared_length(result.dx, result.dy);
      if (length > best) continue;
      if (length < best) {
        result = {c.dx, c.dy, 0, 0};
      }
      result.self_mask |= std::uint64_t{1} << (i % 64);
      result.world_mask |= std::uint64_t{1} << (j % 64);
    }
  }
  return result;
}

namespace {

// The two directions along which the self edge may leave a contact that
// blocks it at once.
std::pair<int_vector, int_vector> slide_candidates(const edge& s, const edge& w, std::int32_t feature) {
  const auto diff = [](int_vector a, int_vector b) { return int_vector{a.x - b.x, a.y - b.y}; };
  const bool parallel = (std::int64_t{w.end.y} - w.start.y) * (std::int64_t{s.end.x} - s.start.x) ==
                        (std::int64_t{s.end.y} - s.start.y) * (std::int64_t{w.end.x} - w.start.x);
  if (parallel || s.start == w.end || s.end == w.start) return {diff(w.end, s.end), diff(w.start, s.start)};
  switch (feature) {
    case crosses_self_start_path:
      return {diff(w.end, s.start), diff(w.start, s.start)};
    case crosses_self_end_path:
      return {diff(w.end, s.end), diff(w.start, s.end)};
    case world_start_point:
      return {diff(w.start, s.end), diff(w.start, s.start)};
    default:
      return {diff(w.end, s.end), diff(w.end, s.start)};
  }
}

}  // namespace

int_vector slide(const std::vector<edge>& self, const std::vector<edge>& world, int_vector movement) {
  if (is_zero(movement)) return {0, 0};
  int_vector best1 = movement;
  int_vector best2 = movement;
  for (const edge& w : world) {
    if (!faces(w, movement)) continue;
    for (const edge& s : self) {
      const edge_contact c = sweep_edge(s, w, movement);
      if (c.dx != 0 || c.dy != 0) continue;  // only a contact that blocks at once
      const auto [c1, c2] = slide_candidates(s, w, c.feature);
      // Each keeps the candidate turning furthest from the movement; a later
      // one wins ties.
      if (!more_aligned(best1, c1, movement)) best1 = c1;
      if (!more_aligned(best2, c2, movement)) best2 = c2;
    }
  }
  const int_vector direction = more_aligned(best1, best2, movement) ? best2 : best1;
  const std::int64_t l = dot(widen(movement), widen(direction));
  if (l <= 0 || is_zero(direction)) return {0, 0};
  const wide length_squared = dot(widen(direction), widen(direction));
  return {static_cast<std::int32_t>(floor_div(wide{direction.x} * l, length_squared)),
          static_cast<std::int32_t>(floor_div(wide{direction.y} * l, length_squared))};
}

}  // namespace corvane
