#include <gtest/gtest.h>

#include "game/world/level.hpp"
#include "probe_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::make_prober;

class TileProbes : public testing::ProbeTest {};

TEST_F(TileProbes, SidesTouchOnlyEdgesExactlyOnTheirLine) {
  // A full block at column 6, row 5 (x 1536-1792, y 1280-1536); a floor
  // along row 7 (top 1792); a rising slope at (3, 6) above that floor.
  use_map(grid(12, 10, {{6, 5, '#'}, {0, 7, '#'}, {1, 7, '#'}, {2, 7, '#'}, {3, 7, '#'}, {3, 6, '/'}}));
  struct probe_case {
    const char* what;
    int left, top, cut, dir;
    bool blocked;
  };
  for (const probe_case& c : std::vector<probe_case>{
           {"right side on the block's left side", 1280, 1280, 0, 2, true},
           {"one unit short of it", 1279, 1280, 0, 2, false},
           {"one unit inside it", 1281, 1280, 0, 2, false},
           {"bottom on the floor", 80, 1536, 0, 4, true},
           {"one unit above the floor", 80, 1535, 0, 4, false},
           {"bottom-right cut on the slope", 832 - 256, 1536, 8, 3, true},
           {"no cut, no corner to touch with", 832 - 256, 1536, 0, 3, false},
           {"the block's top against nothing below the box", 1280, 1024, 0, 2, false},
       }) {
    const auto e = make_prober(c.left, c.top, 32, 32, c.cut);
    EXPECT_EQ(e->blocked(c.dir), c.blocked) << c.what;
    if (c.dir == 4) {
      EXPECT_EQ(e->supported(), c.blocked) << c.what;
    }
  }
  const auto e = make_prober(1280, 1280);
  for (int d = 0; d < 8; ++d) EXPECT_TRUE(e->blocked_beside(d, 0)) << d;
  EXPECT_FALSE(e->blocked(8));
  EXPECT_FALSE(e->blocked(-1));
  EXPECT_FALSE(e->blocked_beside(8, 5));
  EXPECT_FALSE(e->blocked_beside(-3, 0));
}

TEST_F(TileProbes, BesideTheFlatBottomLooksUnderItsRightEndAndPastItsLeftEnd) {
  use_map(grid(12, 10, {{4, 6, '#'}, {5, 6, '#'}, {6, 6, '#'}, {7, 6, '#'}}));
  const auto at_right_end = make_prober(2048 - 256, 1536 - 256);
  EXPECT_TRUE(at_right_end->blocked_beside(4, 1));
  EXPECT_TRUE(at_right_end->blocked(4));
  const auto at_left_end = make_prober(1024, 1536 - 256);
  EXPECT_FALSE(at_left_end->blocked_beside(4, -1));
  EXPECT_TRUE(at_left_end->blocked_beside(4, -1 + 1));  // extent 0
  EXPECT_TRUE(at_left_end->blocked(4));
  // Beside the flat right side: the strip continues the side's line.
  use_map(grid(12, 10, {{6, 4, 'l'}}));  // left side x 1536, y 1024-1280
  const auto below_the_wall = make_prober(1280, 1280);
  EXPECT_FALSE(below_the_wall->blocked(2));
  EXPECT_TRUE(below_the_wall->blocked_beside(2, 1));    // above the side's start
  EXPECT_FALSE(below_the_wall->blocked_beside(2, -1));  // below its end
}

TEST_F(TileProbes, OneSidedWallsUnderwaterAndCeilingCrawlers) {
  use_map(grid(12, 10, {{6, 5, 'l'}}));
  EXPECT_TRUE(make_prober(1280, 1280)->blocked(2));
  EXPECT_FALSE(make_prober(1792, 1280)->blocked(6));  // behind the wall's solid side

  // Water in columns 2-4 of row 5; the first dry cell counts as a block.
  use_map(grid(12, 10, {{2, 5, 'w'}, {3, 5, 'w'}, {4, 5, 'w'}, {4, 3, 'c'}}));
  auto swimmer = make_prober(1280 - 256, 1280);
  EXPECT_FALSE(swimmer->blocked(2));
  swimmer->underwater_only = true;
  EXPECT_TRUE(swimmer->blocked(2));
  EXPECT_EQ(swimmer->free_distance(6, 800), 512);  // to the dry column 1

  // A crawler hangs under the flagged cell (its bottom at y = 1024).
  auto crawler = make_prober(1024, 1024);
  EXPECT_FALSE(crawler->blocked(0));
  crawler->ceiling_crawler = true;
  EXPECT_TRUE(crawler->blocked(0));
  EXPECT_FALSE(crawler->blocked(4));
}

TEST_F(TileProbes, ObjectsBlockWhenEitherIsSolidAndOnlyStraightProbesSeeThem) {
  use_map(grid(12, 10));
  auto mover = make_prober(1000, 1000, 32, 32, 4);
  auto other = make_prober(1256, 1000);
  game::add_object(mover);
  game::add_object(other);
  EXPECT_FALSE(mover->blocked(2));
  other->solid = true;
  other->collision_changed();
  EXPECT_TRUE(mover->blocked(2));
  EXPECT_EQ(mover->free_distance(2, 100), 0);
  other->solid = false;
  other->collision_changed();
  mover->solid = true;
  mover->collision_changed();
  EXPECT_TRUE(mover->blocked(2));
  EXPECT_TRUE(other->blocked(6));
  // The asker's own box never counts, and the diagonals see cells only.
  EXPECT_FALSE(mover->blocked(0));
  other->place(1240, 1240);  // its corner on the bottom-right cut's line, inside the corner square
  EXPECT_FALSE(mover->blocked(3));
  EXPECT_FALSE(mover->supported());
  other->place(1000, 1256);  // right under the mover
  EXPECT_TRUE(mover->supported());
  EXPECT_FALSE(mover->can_fall(true));
}

TEST_F(TileProbes, LevelEdgesHoldOnlyObjectsThatCannotLeaveTheRoom) {
  use_map(grid(12, 10));
  auto e = make_prober(0, 1280);
  EXPECT_FALSE(e->blocked(6));
  e->leaves_room = false;
  EXPECT_TRUE(e->blocked(6));
  EXPECT_EQ(e->free_distance(6, 50), 0);
  e->place(12 * 256 - 256, 10 * 256 - 256);  // the map's bottom-right corner
  EXPECT_TRUE(e->blocked(2));
  EXPECT_TRUE(e->blocked(4));
  EXPECT_TRUE(e->supported());
  e->place(0, 1280);

  use_map(grid(12, 10, {{11, 5, '#'}}), Level::wraps_horizontally);
  EXPECT_FALSE(e->blocked(6));  // the cell at the far side does not wrap
  EXPECT_EQ(e->free_distance(6, 50), 50);
  e->place(500, 0);
  EXPECT_TRUE(e->blocked(0));  // the vertical edges stay

  // Without a level nothing at the edges blocks; cells beyond the map never.
  game::set_current_level(nullptr);
  e->place(0, 1280);
  EXPECT_FALSE(e->blocked(6));
  use_map(grid(12, 10));
  e->leaves_room = true;
  e->place(-5000, -5000);
  for (int d = 0; d < 8; ++d) EXPECT_EQ(e->free_distance(d, 100), 100) << d;
}

TEST_F(TileProbes, WithoutAMapOnlyObjectsCount) {
  auto e = make_prober(0, 0);
  e->leaves_room = false;
  auto wall = make_prober(256, 0);
  wall->solid = true;
  game::add_object(wall);
  EXPECT_TRUE(e->blocked(2));
  EXPECT_FALSE(e->blocked(6));
  EXPECT_EQ(e->free_distance(4, 70), 70);
}

}  // namespace
}  // namespace corvane::vantrel
