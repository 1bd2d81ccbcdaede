// Swept collision between polygon edges with integer coordinates. A moving
// body is given by its own (self) edges, the scene by world edges, and a
// movement says where the body wants to go. A world edge takes part only
// when it faces the movement, that is when the movement points against the
// world edge's normal.
//
// The arithmetic is exact: dot products are 64-bit and their products
// 128-bit, so nothing overflows while coordinates and movements stay within
// +-2^19.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/rational.hpp>

#include "util/geometry.hpp"

namespace corvane {

// The feature of the world edge met first.
enum edge_feature : std::int32_t {
  no_contact = -1,
  crosses_self_start_path = 0,
  crosses_self_end_path = 1,
  world_start_point = 2,
  world_end_point = 3,
};

struct edge_contact {
  std::int32_t dx = 0;  // the movement that can be made
  std::int32_t dy = 0;
  std::int32_t feature = no_contact;
  bool operator==(const edge_contact&) const = default;
};

struct collision {
  std::int32_t dx = 0;  // the movement that can be made
  std::int32_t dy = 0;
  // Bit i % 64 for each self edge i, and bit j % 64 for each world edge j,
  // taking part in the first contact.
  std::uint64_t self_mask = 0;
  std::uint64_t world_mask = 0;
  bool operator==(const collision&) const = default;
};

// How far the self edge can move along `movement` before it meets the world
// edge. A zero movement or a self edge of zero length meets nothing.
edge_contact sweep_edge(const edge& self, const edge& world, int_vector movement);

// The same distance along the self edge's normal as an exact fraction,
// whatever the length of the movement; empty when the world edge is outside
// the band the self edge sweeps (or the movement or self edge is zero).
// Throws boost::bad_rational when the reduced fraction does not fit in int.
std::optional<boost::rational<int>> edge_distance(const edge& self, const edge& world, int_vector movement);

// True when p2 points strictly closer to the direction of m than p1 does.
// A zero vector is never closer, nor is anything closer to one.
bool more_aligned(int_vector p1, int_vector p2, int_vector m);

// The shortest movement before any self edge meets a facing world edge, with
// every pair of edges that meets then; `movement` with empty masks when
// nothing is met. More than 64 edges in a list is logged as an error: their
// bits fold together.
collision collide(const std::vector<edge>& self, const std::vector<edge>& world, int_vector movement);

// For a body already in contact: the movement projected onto the direction
// along the blocking edges that turns furthest away from `movement`.
int_vector slide(const std::vector<edge>& self, const std::vector<edge>& world, int_vector movement);

}  // namespace corvane
