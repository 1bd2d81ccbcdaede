#include "game/world/actor_drawing.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "creature_fixture.hpp"
#include "game/world/world_range.hpp"
#include "game/ui/screen_bitmap.hpp"
#include "probe_fixture.hpp"
#include "support/bitmap_region_recorder.hpp"

namespace corvane::vantrel {
namespace {

constexpr int cell = 32 * 256;

// Where a tile draw went and which part it took, 1/256 pixel, and whether
// it had the underwater look (its colours differ from the plain draw's).
struct part {
  int x, y, src_y, width, height;
  bool underwater;
  bool operator==(const part&) const = default;
};

std::ostream& operator<<(std::ostream& os, const part& p) {
  return os << "at (" << p.x << ", " << p.y << ") from " << p.src_y << " size " << p.width << " x " << p.height
            << (p.underwater ? " underwater" : "");
}

class ActorDrawing : public testing::ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    testing::mount_creature_tiles();
  }

  template <typename Draw>
  static std::vector<part> parts(Draw action) {
    testing::bitmap_region_recorder recorder;
    action();
    std::vector<part> out;
    for (const bitmap_region_call& c : recorder.calls)
      out.push_back({c.dst_x, c.dst_y, c.src_y, c.width, c.height, c.multiply != neutral_multiply});
    return out;
  }

  const tile_ref sprite{"creature32", testing::opaque_tile};
  const frame_view view{256, 512, 0, 0};
};

TEST_F(ActorDrawing, TheWaterLineIsTheTopOfTheFirstWaterCellInTheSpan) {
  use_map(grid(3, 6, {{1, 2, 'w'}, {1, 3, 'w'}, {1, 5, 'w'}}));
  const int column = 1 * cell + 100;
  EXPECT_EQ(game::water_line(column, 0, 6 * cell), 2 * cell);
  EXPECT_EQ(game::water_line(column, 2 * cell + 10, 6 * cell), 2 * cell + 10);  // already under water
  EXPECT_EQ(game::water_line(column, 0, 2 * cell), 2 * cell);                   // ends where water starts
  EXPECT_EQ(game::water_line(column, 4 * cell, 5 * cell + 5), 5 * cell);
  EXPECT_EQ(game::water_line(column - cell, 0, 6 * cell), 6 * cell);  // a dry column
  EXPECT_EQ(game::water_line(-5, 0, 6 * cell), 6 * cell);            // left of the map
  EXPECT_EQ(game::water_line(column, -2000000000, 2000000000), 2 * cell);
}

TEST_F(ActorDrawing, AHalfSubmergedTileIsSplitAtTheWaterLine) {
  use_map(grid(2, 3, {{0, 1, 'w'}, {0, 2, 'w'}}));
  // Level y 16 pixels: the water starts 16 pixels into the tile.
  const std::vector<part> drawn =
      parts([&] { game::draw_tile_ref_in_water(view, sprite, 0, 16 * 256, 0, 0, 255); });
  EXPECT_EQ(drawn, (std::vector<part>{{-256, 16 * 256 - 512, 0, cell, 16 * 256, false},
                                      {-256, cell - 512, 16 * 256, cell, 16 * 256, true}}));
  // Wholly above and wholly below.
  EXPECT_EQ(parts([&] { game::draw_tile_ref_in_water(view, sprite, 0, 0, 0, 0, 255); }),
            (std::vector<part>{{-256, -512, 0, cell, cell, false}}));
  EXPECT_EQ(parts([&] { game::draw_tile_ref_in_water(view, sprite, 0, cell, 0, 0, 255); }),
            (std::vector<part>{{-256, cell - 512, 0, cell, cell, true}}));
}

// A part from inside the tile keeps its source row on both sides of the
// line: the lower piece starts as much further down the tile as the upper
// one is tall.
TEST_F(ActorDrawing, APartOfATileIsSplitFromItsOwnSourceRow) {
  use_map(grid(2, 3, {{0, 1, 'w'}, {0, 2, 'w'}}));
  const std::vector<part> drawn =
      parts([&] { game::draw_tile_in_water(view, sprite, 0, 24 * 256, 0, 0, 0, 4 * 256, cell, 16 * 256, 255); });
  EXPECT_EQ(drawn, (std::vector<part>{{-256, 24 * 256 - 512, 4 * 256, cell, 8 * 256, false},
                                      {-256, cell - 512, 12 * 256, cell, 8 * 256, true}}));
}

// The world's range in 1/256 pixel is as wide as an int's: a tile at one
// end seen from the other is drawn at the end of the int range, off the
// screen, and one at the view where it stands at an end is on it.
TEST_F(ActorDrawing, ATileAtOneEndOfTheWorldSeenFromTheOtherStaysOffTheScreen) {
  use_map(grid(2, 3, {{0, 1, 'w'}}));
  const int end = world_limit * 256;
  for (const int at : {end, -end}) {
    SCOPED_TRACE(at);
    const int far = at > 0 ? INT_MAX : INT_MIN;
    EXPECT_EQ(parts([&] { game::draw_tile_ref_in_water(frame_view{-at, -at, 0, 0}, sprite, at, at, 0, 0, 255); }),
              (std::vector<part>{{far, far, 0, cell, cell, false}}));
    EXPECT_EQ(parts([&] { game::draw_tile_ref_in_water(frame_view{at, at, 0, 0}, sprite, at, at, 0, 0, 255); }),
              (std::vector<part>{{0, 0, 0, cell, cell, false}}));
  }
}

TEST_F(ActorDrawing, NothingIsUnderWaterInAnOverlandLevel) {
  use_map(grid(2, 3, {{0, 1, 'w'}, {0, 2, 'w'}}), Level::overland);
  EXPECT_EQ(parts([&] { game::draw_tile_ref_in_water(view, sprite, 0, 16 * 256, 0, 0, 255); }),
            (std::vector<part>{{-256, 16 * 256 - 512, 0, cell, cell, false}}));
}

TEST_F(ActorDrawing, WrappingLevelsRepeatTheDrawOnePlayfieldBack) {
  struct wrap_case {
    std::uint8_t flags;
    std::vector<std::pair<int, int>> at;
  };
  const int w = 4 * cell, h = 3 * cell, x = 1000 - 256, y = 2000 - 512;
  for (const wrap_case& k : std::vector<wrap_case>{{0, {{x, y}}},
                                                   {Level::wraps_horizontally, {{x, y}, {x - w, y}}},
                                                   {Level::wraps_vertically, {{x, y}, {x, y - h}}},
                                                   {Level::wraps_horizontally | Level::wraps_vertically,
                                                    {{x, y}, {x - w, y}, {x, y - h}, {x - w, y - h}}}}) {
    use_map(grid(4, 3), k.flags);
    std::vector<std::pair<int, int>> at;
    for (const part& p : parts([&] { game::draw_tile_ref_in_water(view, sprite, 1000, 2000, 0, 0, 255); }))
      at.push_back({p.x, p.y});
    EXPECT_EQ(at, k.at) << int(k.flags);
  }
}

TEST_F(ActorDrawing, TheGlowModeGrowsTheTileAndAQuarterTurnSwapsItsSides) {
  use_map(grid(2, 2));
  const tile_ref wide("creature16x8", 0);
  struct size_case {
    int flags, width, height;
  };
  for (const size_case& k : std::vector<size_case>{{0, 16, 8},
                                                   {tile_glow_mode, 48, 40},
                                                   {tile_transpose, 8, 16},
                                                   {tile_glow_mode | tile_transpose, 40, 48},
                                                   {5, 16, 8}}) {
    const std::vector<part> drawn = parts([&] { game::draw_tile_ref_in_water(view, wide, 0, 0, 0, k.flags, 255); });
    ASSERT_EQ(drawn.size(), 1u) << k.flags;
    EXPECT_EQ(drawn[0].width, k.width * 256) << k.flags;
    EXPECT_EQ(drawn[0].height, k.height * 256) << k.flags;
  }
}

class StretchedTile : public testing::ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    testing::mount_creature_tiles();
  }

  // The colour of screen column 1 in rows [top, top + count).
  std::vector<quorvellis::color> column(int top, int count) const {
    std::vector<quorvellis::color> out;
    for (int y = top; y < top + count; ++y) out.push_back(screen.pixel(1, y));
    return out;
  }

  testing::bound_screen screen;
  const tile_ref rows{"rows4x4", 0};
};

TEST_F(StretchedTile, EverySourceRowLandsInTheColumnInOrder) {
  use_map(grid(2, 2));
  // 4 rows stretched to 12: each row three times, top to bottom; and to the
  // width asked for.
  game::draw_tile_in_water(frame_view{}, rows, 0, 0, 0, 0, 8 * 256, 12 * 256, 255);
  std::vector<quorvellis::color> expected;
  for (const quorvellis::color c : testing::row_colours) expected.insert(expected.end(), 3, c);
  EXPECT_EQ(column(0, 12), expected);
  EXPECT_EQ(screen.pixel(7, 11), testing::row_colours[3]);
  EXPECT_EQ(screen.pixel(8, 0), quorvellis::transparent_color);
  EXPECT_EQ(screen.pixel(1, 12), quorvellis::transparent_color);
}

TEST_F(StretchedTile, AStretchedTileSplitsAtTheWaterLineWithoutLosingARow) {
  // Water from level row 32: a column 16 pixels above it and 16 below.
  use_map(grid(2, 3, {{0, 1, 'w'}, {0, 2, 'w'}}));
  game::draw_tile_in_water(frame_view{}, rows, 0, 16 * 256, 0, 0, 4 * 256, 32 * 256, 255);
  const std::vector<quorvellis::color> dry = column(16, 16), wet = column(32, 16);
  // The same column drawn wholly under water, for its colours.
  game::draw_tile_in_water(frame_view{}, rows, 0, 64 * 256, 0, 0, 4 * 256, 32 * 256, 255);
  const std::vector<quorvellis::color> under = column(64, 32);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(dry[i], testing::row_colours[i / 8]) << i;
    EXPECT_EQ(wet[i], under[16 + i]) << i;
  }
  EXPECT_NE(wet.front(), wet.back());
  EXPECT_NE(under.front(), testing::row_colours[0]);
}

TEST_F(StretchedTile, AnEmptySizeDrawsNothing) {
  use_map(grid(2, 2));
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 256}, {256, 0}, {-256, 256}})
    game::draw_tile_in_water(frame_view{}, rows, 0, 0, 0, 0, w, h, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(screen.pixel(x, y), quorvellis::transparent_color) << x << ", " << y;
}

class FillInWater : public testing::ProbeTest {
 protected:
  testing::bound_screen screen;
};

TEST_F(FillInWater, DarkensThePartBelowTheWaterLine) {
  use_map(grid(2, 3, {{0, 1, 'w'}, {0, 2, 'w'}}));
  constexpr quorvellis::color c = 0x00806040;
  EXPECT_EQ(game::underwater_color(c), 0x00407060u);
  EXPECT_EQ(game::underwater_color(0xff123456), 0x00095a6bu);  // opaque
  // Level (8, 16) pixels, 8 x 32: rows 16 to 31 dry, 32 to 47 in water;
  // the view stands at (0, 4).
  game::fill_rect_in_water(frame_view{0, 4 * 256, 0, 0}, 8 * 256, 16 * 256, 8 * 256, 32 * 256, c);
  EXPECT_EQ(screen.pixel(8, 12), c);
  EXPECT_EQ(screen.pixel(15, 27), c);
  EXPECT_EQ(screen.pixel(8, 28), 0x00407060u);
  EXPECT_EQ(screen.pixel(15, 43), 0x00407060u);
  EXPECT_EQ(screen.pixel(8, 44), quorvellis::transparent_color);
  EXPECT_EQ(screen.pixel(16, 20), quorvellis::transparent_color);
}

TEST_F(FillInWater, ARectangleAtOneEndOfTheWorldSeenFromTheOtherDrawsNothing) {
  use_map(grid(2, 3, {{0, 1, 'w'}}));
  const int end = world_limit * 256;
  for (const int at : {end, -end})
    game::fill_rect_in_water(frame_view{-at, -at, 0, 0}, at, at, INT_MAX, INT_MAX, 0x00ffffff);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.pixel(x, y), quorvellis::transparent_color) << x << ", " << y;
}

TEST_F(FillInWater, AnEmptyRectangleDrawsNothing) {
  use_map(grid(2, 3, {{0, 1, 'w'}}));
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 256}, {256, 0}, {-256, 256}})
    game::fill_rect_in_water(frame_view{}, 0, 0, w, h, 0x00ffffff);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(screen.pixel(x, y), quorvellis::transparent_color) << x << ", " << y;
}

}  // namespace
}  // namespace corvane::vantrel
