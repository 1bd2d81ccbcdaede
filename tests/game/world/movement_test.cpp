#include <gtest/gtest.h>

#include "probe_fixture.hpp"
#include "support/log_capture.hpp"
#include "tools/content/tile_map_writer.hpp"

namespace corvane::vantrel {
namespace {

using testing::make_prober;

class Movement : public testing::ProbeTest {};

TEST_F(Movement, FreeDistanceStopsAtTheFirstEdgeAhead) {
  // A block at column 6, row 5 (left side 1536); a floor along row 6.
  use_map(grid(12, 10, {{6, 5, '#'}}));
  auto e = make_prober(1280, 1280);  // x = y = 1408
  EXPECT_EQ(e->free_distance(2, 100), 0);
  e->place(1230, 1280);
  EXPECT_EQ(e->free_distance(2, 100), 50);
  use_map(grid(12, 10));
  EXPECT_EQ(e->free_distance(2, 100), 100);

  use_map(grid(12, 10, {{4, 6, '#'}, {5, 6, '#'}}));  // floor top at 1536
  e->place(1100, 1536 - 256 - 40);
  EXPECT_TRUE(e->can_fall(false));
  EXPECT_EQ(e->free_distance(4, 100), 40);
  EXPECT_EQ(e->move(4, 100), 40);
  EXPECT_EQ(e->top() + 256, 1536);
  EXPECT_FALSE(e->can_fall(false));
  EXPECT_FALSE(e->can_fall(true));
  // On the floor: sliding right is free, down-right is not.
  EXPECT_EQ(e->free_distance(2, 60), 60);
  EXPECT_EQ(e->free_distance(3, 60), 0);
}

TEST_F(Movement, NegativeDistancesGoTheOtherWayAndBadDirectionsAreLogged) {
  use_map(grid(12, 10, {{4, 5, '#'}}));  // right side at 1280
  auto e = make_prober(1300, 1280);
  EXPECT_EQ(e->free_distance(6, 30), 20);
  EXPECT_EQ(e->free_distance(2, -30), 20);
  EXPECT_EQ(e->move(2, -30), 20);
  EXPECT_EQ(e->left(), 1280);
  EXPECT_EQ(e->free_distance(2, INT_MIN), e->free_distance(6, INT_MAX));
  EXPECT_EQ(e->free_distance(2, 0), 0);

  corvane::testing::log_capture log;
  EXPECT_EQ(e->free_distance(9, 10), 0);
  EXPECT_EQ(e->free_distance(-1, 10), 0);
  EXPECT_EQ(e->move(9, 10), 0);
  EXPECT_EQ(log.texts(log_error), (std::vector<std::string>{"Invalid dir: 9", "Invalid dir: -1", "Invalid dir: 9"}));
  e->ghost = true;
  EXPECT_EQ(e->free_distance(9, 10), 10);
  EXPECT_EQ(e->free_distance(6, 30), 30);
  // Nothing to step by: no move, though walls would not have stopped it.
  EXPECT_EQ(e->move(9, 10), 0);
  EXPECT_EQ(e->left(), 1280);
  EXPECT_EQ(log.texts(log_error).size(), 3u);
}

TEST_F(Movement, CutCornersMeetSlopesAndCeilingsLater) {
  // A rising slope at (3, 6) on a floor along row 7 (top 1792).
  use_map(grid(12, 10, {{0, 7, '#'}, {1, 7, '#'}, {2, 7, '#'}, {3, 7, '#'}, {4, 7, '#'}, {3, 6, '/'}}));
  auto e = make_prober(700 - 256, 1792 - 256, 32, 32, 8);
  // Stops where the bottom-right cut meets the slope: R = 768 + 64.
  EXPECT_EQ(e->free_distance(2, 500), 132);
  EXPECT_EQ(e->move(2, 500), 132);
  EXPECT_TRUE(e->blocked(3));
  EXPECT_EQ(e->walk(2, 50), 50);  // up the slope
  EXPECT_EQ(e->left(), 832 - 256 + 50);
  EXPECT_EQ(e->top(), 1792 - 256 - 50);
  EXPECT_TRUE(e->blocked(3));
  EXPECT_TRUE(e->supported());

  // A ceiling underside at y = 1024 from x 1280, reached only by the
  // top-right cut: 48 units deep at x = 1280.
  use_map(grid(12, 10, {{5, 3, 'b'}}));
  auto cut = make_prober(1040, 1100, 32, 32, 8);
  auto uncut = make_prober(1040, 1100);
  EXPECT_EQ(uncut->free_distance(0, 300), 76);
  EXPECT_EQ(cut->free_distance(0, 300), 76 + 48);
}

TEST_F(Movement, DiagonalSweepsDoNotAskWhetherThePathsCross) {
  use_map(grid(12, 10, {{5, 3, 'b'}}));  // bottom side y = 1024, x 1280-1536
  auto e = make_prober(1380, 1280);
  EXPECT_EQ(e->free_distance(1, 300), 256);
  use_map(grid(12, 10));
  EXPECT_EQ(e->free_distance(1, 300), 300);
}

TEST_F(Movement, EdgesBehindTheBoxNeverStopIt) {
  // A 16 x 16 box in the middle of cell (5, 5), whose sides behind the
  // move are solid.
  for (int d = 0; d < 8; ++d) {
    static constexpr int behind[8] = {0x04, 0x06, 0x02, 0x03, 0x01, 0x09, 0x08, 0x0c};
    std::vector<std::string> rows = grid(12, 10);
    use_map(rows);
    // The legend has no cell for every mix, so the map is written here.
    content::map_cell_legend back;
    back.shape = static_cast<std::uint8_t>(behind[d]);
    rows[5][5] = 'x';
    map = std::make_unique<TileMap>(
        "probe_map", content::tile_map_file("probe_tiles", rows, {{'.', {}}, {'x', back}}).bytes());
    game::current().level->map = map.get();
    game::current().level_map = map.get();
    auto e = make_prober(1280 + 64, 1280 + 64, 16, 16, 2);
    EXPECT_EQ(e->free_distance(d, 40), 40) << d;
    EXPECT_EQ(e->move(d, 40), 40) << d;
  }
}

TEST_F(Movement, WalkFollowsTheGroundAndStopsAtALedgeOnlyGoingLeft) {
  use_map(grid(12, 10, {{4, 6, '#'}, {5, 6, '#'}, {6, 6, '#'}, {7, 6, '#'}}));
  auto e = make_prober(2048 - 256, 1536 - 256);
  EXPECT_TRUE(e->blocked_beside(4, 1));
  EXPECT_EQ(e->walk(2, 100), 100);
  EXPECT_EQ(e->left(), 2048 - 256 + 100);
  EXPECT_FALSE(e->blocked_beside(4, 1));
  EXPECT_TRUE(e->blocked(4));

  e->place(1024, 1536 - 256);
  EXPECT_FALSE(e->blocked_beside(4, -1));
  EXPECT_EQ(e->walk(6, 100), 0);
  EXPECT_EQ(e->left(), 1024);
  EXPECT_EQ(e->walk(2, -100), 0);
  e->place(1100, 1536 - 256);
  EXPECT_EQ(e->walk(6, 50), 50);
  EXPECT_EQ(e->left(), 1050);
  EXPECT_EQ(e->walk(2, -30), 30);
  EXPECT_EQ(e->left(), 1020);
  EXPECT_EQ(e->walk(0, 30), 0);
  EXPECT_EQ(e->walk(4, 30), 0);

  // Standing on nothing: no walk.
  e->place(100, 100);
  EXPECT_EQ(e->walk(2, 30), 0);
  EXPECT_EQ(e->walk(6, 30), 0);
}

TEST_F(Movement, WalkDownASlope) {
  // A floor rising to the left at (4, 6) beside a floor along row 6 to its
  // left; the box stands on the flat part with its bottom-left cut's end at
  // the slope's top.
  use_map(grid(12, 10, {{2, 6, '#'}, {3, 6, '#'}, {4, 6, '\\'}, {4, 7, '#'}, {5, 7, '#'}}));
  auto e = make_prober(1024 - 64, 1536 - 256, 32, 32, 8);
  EXPECT_EQ(e->walk(2, 40), 40);
  EXPECT_EQ(e->left(), 1024 - 64 + 40);
  EXPECT_EQ(e->top(), 1536 - 256 + 40);  // down the slope
}

TEST_F(Movement, WalkUncheckedStepsWithoutLookingAtTheGround) {
  use_map(grid(12, 10));
  auto e = make_prober(1000, 1000);
  EXPECT_EQ(e->walk_unchecked(2, 40), 40);  // all of it down-right
  EXPECT_EQ(e->left(), 1040);
  EXPECT_EQ(e->top(), 1040);
  EXPECT_EQ(e->walk_unchecked(6, 40), 40);
  EXPECT_EQ(e->left(), 1000);
  EXPECT_EQ(e->top(), 1080);
  EXPECT_EQ(e->walk_unchecked(0, 40), 0);
  EXPECT_EQ(e->walk_unchecked(4, 40), 0);

  // On a floor before a rising slope: no way down, right to the slope,
  // then up it.
  use_map(grid(12, 10, {{0, 7, '#'}, {1, 7, '#'}, {2, 7, '#'}, {3, 7, '#'}, {4, 7, '#'}, {3, 6, '/'}}));
  auto climber = make_prober(700 - 256, 1792 - 256, 32, 32, 8);
  EXPECT_EQ(climber->walk_unchecked(2, 200), 200);
  EXPECT_EQ(climber->left(), 700 - 256 + 200);
  EXPECT_EQ(climber->top(), 1792 - 256 - 68);
  // The mirror: a slope rising to the left at (1, 6).
  use_map(grid(12, 10, {{0, 7, '#'}, {1, 7, '#'}, {2, 7, '#'}, {3, 7, '#'}, {4, 7, '#'}, {1, 6, '\\'}}));
  climber->place(700, 1792 - 256);  // its bottom-left cut meets the slope at L = 448
  EXPECT_EQ(climber->walk_unchecked(6, 300), 300);
  EXPECT_EQ(climber->left(), 400);
  EXPECT_EQ(climber->top(), 1792 - 256 - 48);
}

TEST_F(Movement, AWedgedBoxCanFallOnlyWithoutTheDiagonalCheck) {
  // The box's bottom cuts rest on a floor rising to the left at (2, 3) and
  // one rising to the right at (4, 3); its flat bottom spans 768-1024 at
  // y = 1024 with nothing beneath.
  use_map(grid(12, 10, {{2, 3, '\\'}, {4, 3, '/'}}));
  auto e = make_prober(704, 768, 48, 32, 8);
  EXPECT_FALSE(e->supported());
  EXPECT_TRUE(e->can_fall(false));
  EXPECT_FALSE(e->can_fall(true));
  EXPECT_EQ(e->free_distance(4, 1), 0);
  e->place(705, 768);
  EXPECT_TRUE(e->can_fall(true));
}

}  // namespace
}  // namespace corvane::vantrel
