/*
 * Checks which tiles draw_status_bar draws, where and in what order, by recording its bitmap calls
 * and turning them into pieces in whole pixels. A bar is a cap 16 wide, a middle of its length
 * less 15 in segments of up to 16, and an end frame 16 wide whose fill takes the last 15. Each
 * fill comes before its frame, so the order of the pieces matters in the comparisons. The later
 * tests cover right alignment, bars without a middle, and lengths and places that reach past the
 * screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/hud.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "status_bar_tiles.hpp"

namespace corvane::vantrel {
namespace {

// One tile draw of the bar: which tile, where, how wide (pixels).
struct piece {
  int tile, x, width;
  bool operator==(const piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const piece& p) {
  return os << "tile " << p.tile << " at " << p.x << " width " << p.width;
}

// The recorded calls are in 1/256 pixel, hence the factors of 256. A tile is known by its top-left
// pixel, and an unknown colour gives tile -1, which matches no expected piece.
std::vector<piece> bar(int x, int y, int kind, bool right_aligned, int length, int value) {
  testing::mount_bar_tiles();
  testing::bitmap_region_recorder recorder;
  game::draw_status_bar(x, y, kind, right_aligned, length, value);
  std::vector<piece> out;
  for (const bitmap_region_call& c : recorder.calls) {
    EXPECT_EQ(c.dst_y, y * 256);
    EXPECT_EQ(c.height, 16 * 256);
    EXPECT_EQ(c.src_x, 0);
    EXPECT_EQ(c.alpha, 255);
    const int tile = testing::bar_tile_of(c.bitmap.pixel(0, 0));
    out.push_back({tile, c.dst_x / 256, c.width / 256});
  }
  return out;
}

// The middle segments of a bar of length 100 at 16: frames of widths 16,
// 16, 16, 16, 16 and 5, each after its fill while the fill reaches it.
std::vector<piece> expected_life_bar(int value) {
  std::vector<piece> out{{3, 16, 16}};
  for (int o = 0; o < 85; o += 16) {
    const int w = std::min(16, 85 - o);
    // For value 40 the fills are 16, 16 and 8 wide at 32, 48 and 64; the segment at offset 48 gets
    // none.
    if (o < value) out.push_back({4, 32 + o, std::min(value - o, w)});
    out.push_back({o == 0 ? 0 : 1, 32 + o, w});
  }
  return out;
}

struct bar_case {
  std::string name;
  int value;
  // What the value has beyond the middle's 85: 86 gives 1 and 100 gives 15.
  int end_fill;  // 0: none
};

class StatusBar : public ::testing::TestWithParam<bar_case> {};

TEST_P(StatusBar, FillsTheMiddleThenTheEnd) {
  std::vector<piece> expected = expected_life_bar(GetParam().value);
  // The end starts where the middle stops, at 32 + 85 = 117.
  if (GetParam().end_fill > 0) expected.push_back({5, 117, GetParam().end_fill});
  expected.push_back({2, 117, 16});
  EXPECT_EQ(bar(16, 16, game::life_bar, false, 100, GetParam().value), expected);
}

INSTANTIATE_TEST_SUITE_P(Values, StatusBar,
                         ::testing::Values(bar_case{"Empty", 0, 0}, bar_case{"Partial", 40, 0},
                                           bar_case{"MiddleFull", 85, 0}, bar_case{"OnePixelOfTheEnd", 86, 1},
                                           bar_case{"Full", 100, 15}),
                         [](const auto& info) { return info.param.name; });

TEST(StatusBarLayout, TheEmptyBarHasSixFramesAndTheFirstIsTileZero) {
  const std::vector<piece> drawn = bar(16, 16, game::life_bar, false, 100, 0);
  EXPECT_EQ(drawn, (std::vector<piece>{
                       {3, 16, 16}, {0, 32, 16}, {1, 48, 16}, {1, 64, 16}, {1, 80, 16}, {1, 96, 16}, {1, 112, 5},
                       {2, 117, 16}}));
}

TEST(StatusBarLayout, AManaBarUsesItsOwnTiles) {
  const std::vector<piece> drawn = bar(16, 32, game::mana_bar, false, 20, 20);
  // Length 20 leaves 20 - 15 = 5 for the middle, so the end starts at 32 + 5 = 37. The frames 0
  // and 2 are shared with the life bar.
  EXPECT_EQ(drawn, (std::vector<piece>{{6, 16, 16}, {7, 32, 5}, {0, 32, 5}, {8, 37, 15}, {2, 37, 16}}));
}

TEST(StatusBarLayout, ARightAlignedBossBarEndsLeftOfItsX) {
  const std::vector<piece> drawn = bar(624, 16, game::monster_bar, true, 200, 0);
  ASSERT_FALSE(drawn.empty());
  // Counted back from the right edge: the end frame is at 624 - 16 = 608, the middle of 185 starts
  // at 423, and the cap is 16 further left at 407.
  EXPECT_EQ(drawn.front(), (piece{9, 407, 16}));
  EXPECT_EQ(drawn.back(), (piece{2, 608, 16}));
}

TEST(StatusBarLayout, ABarNoLongerThanItsEndHasNoMiddle) {
  EXPECT_EQ(bar(0, 0, game::life_bar, false, 15, 15), (std::vector<piece>{{3, 0, 16}, {5, 16, 15}, {2, 16, 16}}));
}

// Lengths and values as far as an int reaches (a save takes them as they
// are): only the pieces on the 640-pixel screen are drawn, so a frame costs
// a screen's width of segments whatever the bar.
TEST(StatusBarLayout, ABarAsLongAsAnIntDrawsOnlyWhatTheScreenShows) {
  const struct {
    int x;
    bool right_aligned;
    int length, value;
  } rows[] = {{16, false, INT_MAX, INT_MAX}, {16, false, INT_MAX, 20},     {624, true, INT_MAX, INT_MAX},
              {624, true, INT_MAX, 0},       {16, false, INT_MIN, INT_MAX}, {624, true, INT_MIN, INT_MIN}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.x << " " << row.right_aligned << " " << row.length << " " << row.value);
    const std::vector<piece> drawn = bar(row.x, 16, game::monster_bar, row.right_aligned, row.length, row.value);
    // 640 / 16 = 40 segments with a fill and a frame each, and 4 to spare for the pieces at the
    // ends.
    EXPECT_LE(drawn.size(), 2u * 640 / 16 + 4);
    for (const piece& p : drawn) EXPECT_TRUE(p.x < 640 && p.x + p.width > 0) << p;
  }
  // Full from the left edge to the right; a boss's ends where a short one's does.
  const std::vector<piece> life = bar(16, 16, game::life_bar, false, INT_MAX, INT_MAX);
  EXPECT_EQ(life.front(), (piece{3, 16, 16}));
  // The last visible segment starts at 32 + 37 * 16 = 624; the end frame lies far off the screen.
  EXPECT_EQ(life.back(), (piece{1, 624, 16}));
  const std::vector<piece> boss = bar(624, 16, game::monster_bar, true, INT_MAX, INT_MAX);
  ASSERT_GE(boss.size(), 2u);
  // The middle, INT_MAX - 15, is a multiple of 16, as is 608, so a segment starts exactly at x =
  // 0.
  EXPECT_EQ(boss[0], (piece{10, 0, 16})) << "the fill of the segment reaching the left edge";
  EXPECT_EQ(boss[boss.size() - 2], (piece{11, 608, 15}));
  EXPECT_EQ(boss.back(), (piece{2, 608, 16}));
}

// Both bars only just miss the screen: row 480 is the first below it, and a bar 16 high at -16
// ends above row 0.
TEST(StatusBarLayout, ABarBelowOrAboveTheScreenDrawsNothing) {
  EXPECT_EQ(bar(624, 480, game::monster_bar, true, 200, 200), std::vector<piece>{});
  EXPECT_EQ(bar(16, -16, game::life_bar, false, 100, 100), std::vector<piece>{});
}

}  // namespace
}  // namespace corvane::vantrel
