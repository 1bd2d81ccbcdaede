#include <gtest/gtest.h>

#include <boost/random/mersenne_twister.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "creature_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::actors_double;
using testing::corner_tile;
using testing::layer_of;
using testing::make_creature;
using testing::pattern_tile;

class CreaturePieces : public testing::CreatureTest {};

struct piece {
  std::string type;
  int x, y, dx, dy;
  bool operator==(const piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const piece& p) {
  return os << p.type << " at (" << p.x << ", " << p.y << ") moving (" << p.dx << ", " << p.dy << ")";
}

std::vector<piece> recorded_pieces() {
  std::vector<piece> out;
  for (const auto& p : actors_double().particles) out.push_back({p.type, p.x, p.y, p.dx, p.dy});
  return out;
}

// The pattern (creature_fixture.hpp) on a 32 x 32 box at pixel (100, 50),
// whose top-left is (84, 34). The cells met, in order, and what they give:
//   (84, 34) 16: solid                                 -> "ash" (16-pixel type)
//   (100, 34) 16: no; quarter (100, 34) solid         -> "white_gib" (8-pixel type)
//     quarter (108, 34): no; of its 4-pixel cells only (112, 38) -> "ash"
//     quarters (100, 42) and (108, 42): nothing
//   (84, 50) 16: only its four corners opaque, solid  -> "ash"
//   (100, 50) 16: no; quarters (100, 50), (108, 50) nothing; quarter
//     (100, 58) misses its corner (107, 65), so its 4-pixel cells
//     (100, 58), (104, 58), (100, 62) give "ash" and (104, 62), which
//     holds that corner, nothing; quarter (108, 58) nothing.
// Each piece draws its row offset, its column offset, then dx's and dy's
// spread; the pieces fly out from (100, 50) by factor 2.
TEST_F(CreaturePieces, CoverTheOpaqueCellsInOrderWithTheGeneratorsNumbers) {
  const auto c = make_creature(100, 50, {layer_of("creature32", pattern_tile)});
  // The default seed: the generator test finds its place in that stream.
  constexpr unsigned seed = 5489;
  game::seams::reseed_random(seed);
  c->split_into_pieces("white_gib", "ash", 2);

  boost::random::mt11213b reference(seed);
  auto next = [&](unsigned n) { return static_cast<int>(static_cast<unsigned>(reference()) % n); };
  std::vector<piece> expected;
  for (const auto& [type, cx, cy, size] : std::vector<std::tuple<std::string, int, int, int>>{
           {"ash", 84, 34, 16},
           {"white_gib", 100, 34, 8},
           {"ash", 112, 38, 4},
           {"ash", 84, 50, 16},
           {"ash", 100, 58, 4},
           {"ash", 104, 58, 4},
           {"ash", 100, 62, 4},
       }) {
    const int oy = next(size), ox = next(size);
    const int px = cx + ox, py = cy + oy;
    const int dx = 2 * (px - 100) + next(32) - 16;
    const int dy = 2 * (py - 50) + next(32) - 16;
    expected.push_back({type, px, py, dx, dy});
  }
  EXPECT_EQ(recorded_pieces(), expected);
  for (const auto& p : actors_double().particles) EXPECT_EQ(p.attached, object_ptr(c));
  EXPECT_EQ(game::object_list().size(), expected.size());
}

TEST_F(CreaturePieces, APartialLastCellIsVisitedToo) {
  // The corner tile moved 32 pixels right: opaque at box x 32 to 35.
  const auto c = make_creature(100, 50, {layer_of("creature32", corner_tile, 32)});
  c->split_into_pieces("ash", "ash", 0);
  EXPECT_TRUE(actors_double().particles.empty());  // 32 wide: two columns of cells
  c->w = 33;  // hot spot 16: the box spans 84 to 116, a third column starts at 116
  c->split_into_pieces("ash", "ash", 0);
  ASSERT_EQ(actors_double().particles.size(), 1u);
  EXPECT_GE(actors_double().particles[0].x, 116);
  EXPECT_LT(actors_double().particles[0].x, 120);
}

struct opacity_case {
  std::string name;
  bool facing_right;
  int flags, x_offset, y_offset;
  // Level pixels of a box at (100, 50) whose top-left is (84, 34).
  std::vector<std::pair<int, int>> opaque, clear;
};

class SpriteOpacity : public testing::CreatureTest, public ::testing::WithParamInterface<opacity_case> {};

// The corner tile is opaque only in its top-left 4 x 4 pixels.
TEST_P(SpriteOpacity, FollowsFacingLayerOffsetsAndTileMirrors) {
  const opacity_case& k = GetParam();
  const auto c = make_creature(100, 50, {layer_of("creature32", corner_tile, k.x_offset, k.y_offset, false, k.flags)});
  c->right = k.facing_right;
  for (const auto& [x, y] : k.opaque) EXPECT_TRUE(c->sprite_opaque_at(x, y)) << x << ", " << y;
  for (const auto& [x, y] : k.clear) EXPECT_FALSE(c->sprite_opaque_at(x, y)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteOpacity,
    ::testing::Values(
        opacity_case{"Plain", true, 0, 0, 0, {{84, 34}, {87, 37}}, {{88, 34}, {84, 38}, {115, 34}, {83, 34}}},
        opacity_case{"FacingLeft", false, 0, 0, 0, {{115, 34}, {112, 37}}, {{84, 34}, {111, 34}}},
        opacity_case{"MirroredX", true, tile_mirror_x, 0, 0, {{115, 34}}, {{84, 34}}},
        opacity_case{"MirroredY", true, tile_mirror_y, 0, 0, {{84, 65}}, {{84, 34}}},
        // Facing left flips first, the tile's mirror flips back.
        opacity_case{"FacingLeftAndMirroredX", false, tile_mirror_x, 0, 0, {{84, 34}}, {{115, 34}}},
        opacity_case{"Offset", true, 0, 8, 2, {{92, 36}, {95, 39}}, {{84, 34}, {92, 34}}},
        // Facing left, the offset counts from the mirrored left edge.
        opacity_case{"FacingLeftOffset", false, 0, 8, 0, {{107, 34}}, {{115, 34}, {92, 34}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CreaturePieces, ALayerLaterInTheListAddsItsOpacity) {
  const auto c = make_creature(100, 50,
                               {layer_of("creature32", testing::clear_tile), layer_of("creature32", corner_tile, 16)});
  EXPECT_TRUE(c->sprite_opaque_at(100, 34));
  EXPECT_FALSE(c->sprite_opaque_at(84, 34));
}

}  // namespace
}  // namespace corvane::vantrel
