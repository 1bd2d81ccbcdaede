/*
 * Tests how a shape made of directed edges moves against the edges of the world. sweep_edge and
 * edge_distance look at one pair of edges, collide combines all pairs into the allowed movement
 * and two bit masks of the edges that met, and slide gives the movement that remains along a
 * touched surface. Table cases run the same input through these functions so that their answers
 * must agree. Separate tests cover slanted edges, angle comparison, more than 64 edges and
 * distances too large for int.
 */
#include "util/collision.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace corvane {

// Lies outside the unnamed namespace because gtest looks up printers through the argument's own
// namespace; without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const edge_contact& c) {
  return out << '(' << c.dx << ", " << c.dy << ") feature " << c.feature;
}

std::ostream& operator<<(std::ostream& out, const collision& c) {
  return out << '(' << c.dx << ", " << c.dy << ") self " << c.self_mask << " world " << c.world_mask;
}

namespace {

const edge floor_edge{{10, 0}, {0, 0}};      // faces up: moving down meets what lies below
const edge resting_edge{{10, 5}, {0, 5}};    // the same, lying on the ground at y 5
const edge ground_5{{0, 5}, {10, 5}};        // faces a movement toward +y
const edge ground_3{{0, 3}, {10, 3}};
const edge ground_20{{0, 20}, {10, 20}};
const edge ceiling_5{{10, 5}, {0, 5}};       // faces the other way
const edge wide_ground{{0, 5}, {20, 5}};
const edge next_floor_edge{{20, 0}, {10, 0}};

// One input with the expected answer of each function. The braces of collide hold dx, dy, the self
// mask and the world mask, where bit n stands for edge n of its list.
struct collision_case {
  const char* name;
  std::vector<edge> self;
  std::vector<edge> world;
  int_vector movement;
  // Checked for a single pair of edges.
  std::optional<edge_contact> sweep;
  // Not limited by the length of the movement: ground at 20 gives 20 even when the movement is 10.
  // Unset means that edge_distance finds no meeting.
  std::optional<boost::rational<int>> distance;
  collision collide;
  int_vector slide;
};

void PrintTo(const collision_case& c, std::ostream* out) { *out << c.name; }

class Collision : public ::testing::TestWithParam<collision_case> {};

TEST_P(Collision, SweepCollideAndSlideAgree) {
  const collision_case& c = GetParam();
  // Without a sweep value the pair checks are skipped, since the lists may be empty or hold
  // several edges.
  if (c.sweep) {
    EXPECT_EQ(sweep_edge(c.self[0], c.world[0], c.movement), *c.sweep);
    EXPECT_EQ(edge_distance(c.self[0], c.world[0], c.movement), c.distance);
  }
  EXPECT_EQ(collide(c.self, c.world, c.movement), c.collide);
  // In the table slide differs from the movement only where collide allows none at all: (3, 10) at
  // rest becomes (3, 0), while (0, 10) toward ground five below comes back whole.
  EXPECT_EQ(slide(c.self, c.world, c.movement), c.slide);
}

// In the nearer edge case ground_3 is the second world edge, hence world mask 2, and two self
// edges meeting together give self mask 1 + 2 = 3. The case names become test names, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Collision,
    ::testing::Values(
        collision_case{"meets_the_world_end_point",
                       {floor_edge}, {ground_5}, {0, 10},
                       edge_contact{0, 5, world_end_point}, boost::rational<int>(5), {0, 5, 1, 1}, {0, 10}},
        collision_case{"stops_before_a_distant_edge",
                       {floor_edge}, {ground_20}, {0, 10},
                       edge_contact{0, 10, no_contact}, boost::rational<int>(20), {0, 10, 0, 0}, {0, 10}},
        collision_case{"ignores_an_edge_that_does_not_face_the_movement",
                       {floor_edge}, {ceiling_5}, {0, 10},
                       edge_contact{0, 10, no_contact}, std::nullopt, {0, 10, 0, 0}, {0, 10}},
        collision_case{"resting_and_pushing_right_slides_right",
                       {resting_edge}, {ground_5}, {3, 10},
                       edge_contact{0, 0, world_end_point}, boost::rational<int>(0), {0, 0, 1, 1}, {3, 0}},
        collision_case{"resting_and_pushing_left_slides_left",
                       {resting_edge}, {ground_5}, {-3, 10},
                       edge_contact{0, 0, world_end_point}, boost::rational<int>(0), {0, 0, 1, 1}, {-3, 0}},
        collision_case{"nothing_in_the_world", {floor_edge}, {}, {4, 7}, std::nullopt, std::nullopt,
                       {4, 7, 0, 0}, {4, 7}},
        collision_case{"zero_movement",
                       {floor_edge}, {ground_5}, {0, 0},
                       edge_contact{0, 0, no_contact}, std::nullopt, {0, 0, 0, 0}, {0, 0}},
        collision_case{"a_self_edge_of_zero_length_meets_nothing",
                       {{{5, 0}, {5, 0}}}, {ground_5}, {0, 10},
                       edge_contact{0, 10, no_contact}, std::nullopt, {0, 10, 0, 0}, {0, 10}},
        collision_case{"the_nearer_world_edge_wins",
                       {floor_edge}, {ground_5, ground_3}, {0, 10}, std::nullopt, std::nullopt,
                       {0, 3, 1, 2}, {0, 10}},
        collision_case{"every_self_edge_meeting_at_once_is_reported",
                       {floor_edge, next_floor_edge}, {wide_ground}, {0, 10}, std::nullopt, std::nullopt,
                       {0, 5, 3, 1}, {0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collision, SweepsAcrossTheWorldEdgeWithExactFractions) {
  // A slanted world edge crossed by the paths of the self edge's end points.
  const edge self{{10, 0}, {0, 0}};
  // At x 0, below the self edge's end, the slanted edge has y 4 + 5 * 3 / 20 = 19/4, and at x 10
  // it is lower down at 25/4, so the end meets first. The sweep gives whole units, rounded down to
  // 4 so that the edge does not cross.
  const edge slanted{{-5, 4}, {15, 7}};
  EXPECT_EQ(sweep_edge(self, slanted, {0, 10}), (edge_contact{0, 4, crosses_self_end_path}));
  EXPECT_EQ(edge_distance(self, slanted, {0, 10}), boost::rational<int>(19, 4));
  // The mirror image: y is now 19/4 at x 10, under the start point, so the feature changes while
  // the distance stays.
  const edge falling{{-5, 7}, {15, 4}};
  EXPECT_EQ(sweep_edge(self, falling, {0, 10}), (edge_contact{0, 4, crosses_self_start_path}));
  EXPECT_EQ(edge_distance(self, falling, {0, 10}), boost::rational<int>(19, 4));
}

// expected is true when p2 lies at a strictly smaller angle to m than p1 does.
struct alignment_case {
  int_vector p1, p2, m;
  bool expected;
};

TEST(Collision, MoreAlignedComparesAnglesToTheMovement) {
  const alignment_case cases[] = {
      {{1, 0}, {1, 1}, {0, 1}, true},
      {{1, 1}, {1, 0}, {0, 1}, false},
      // Parallel vectors of different lengths are equally aligned.
      {{1, 0}, {2, 0}, {1, 1}, false},
      {{2, 0}, {1, 0}, {1, 1}, false},
      // Pointing against the movement is further than across it.
      {{0, -1}, {1, 0}, {0, 1}, true},
      // Zero vectors are never closer and nothing is closer to them.
      {{0, 0}, {1, 0}, {1, 0}, false},
      {{1, 0}, {0, 0}, {1, 0}, false},
      {{1, 0}, {0, 1}, {0, 0}, false},
  };
  for (const alignment_case& c : cases)
    EXPECT_EQ(more_aligned(c.p1, c.p2, c.m), c.expected) << c.p1 << ' ' << c.p2 << ' ' << c.m;
}

TEST(Collision, MoreThanSixtyFourEdgesAreLoggedAndFoldTogether) {
  struct fold_case {
    std::size_t self_count;
    std::size_t world_count;
    const char* message;
    collision expected;
  };
  // The masks have 64 bits, so a 65th edge has none of its own. It still takes part in the
  // collision, and with every edge meeting the mask is all ones.
  const fold_case cases[] = {
      {65, 1, "Unable to report all collisions: self bounds > 64", {0, 5, ~std::uint64_t{0}, 1}},
      {1, 65, "Unable to report all collisions: world bounds > 64", {0, 5, 1, ~std::uint64_t{0}}},
  };
  for (const fold_case& c : cases) {
    testing::log_capture errors;
    const collision result = collide(std::vector<edge>(c.self_count, floor_edge),
                                     std::vector<edge>(c.world_count, ground_5), {0, 10});
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(errors.contains(log_error, c.message));
    // One message for the whole call, not one for each edge or pair.
    EXPECT_EQ(errors.count("Unable to report all collisions"), 1u);
  }
}

TEST(Collision, EdgeDistanceRefusesAFractionBeyondInt) {
  // A distance of 2^31 does not fit in int.
  const edge self{{1, -1}, {0, -1}};
  // The distance is 2147483647 - (-1) = 2147483648, one more than int can hold, so an exception
  // must come instead of a wrapped value.
  const edge far_ground{{-1, 0x7fffffff}, {2, 0x7fffffff}};
  EXPECT_THROW(edge_distance(self, far_ground, {0, 1}), boost::bad_rational);
}

}  // namespace
}  // namespace corvane
