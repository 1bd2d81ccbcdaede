/*
 * Checks how a level's map becomes the game's map and how positions are looked up in it, both for
 * the rectangle of tiles around the view and for the ground under an object. The fixture makes a
 * level over one small shared map current before each test and clears it afterwards. Tests then
 * change the view or move a box and read the answer through the game's own functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/tile_map.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::box_entity;

// A 30 x 20 map: 'w' cells are water, 'f' burning ground.
TileMap& test_map() {
  // Static because the game keeps its map pointer when the level is set to null, so the map has to
  // outlive every level made here.
  static TileMap map("world_test_map", [] {
    std::vector<std::string> rows(20, std::string(30, '.'));
    rows[0][0] = 'w';
    rows[1][0] = 'f';
    content::map_cell_legend water, fire;
    water.flags = 0x01;
    fire.flags = 0x10;
    return content::tile_map_file("world_test_tiles", rows, {{'.', {}}, {'w', water}, {'f', fire}}).bytes();
  }());
  return map;
}

class LevelMap : public testing::WorldTest {
 protected:
  void SetUp() override {
    testing::WorldTest::SetUp();
    auto level = boost::make_shared<Level>();
    level->map = &test_map();
    game::set_current_level(level);
  }
  void TearDown() override {
    game::set_current_level(nullptr);
    testing::WorldTest::TearDown();
  }
};

TEST_F(LevelMap, SettingALevelTakesItsMapAndANullLevelKeepsIt) {
  EXPECT_EQ(game::level_map(), &test_map());
  game::set_current_level(nullptr);
  EXPECT_FALSE(game::current_level());
  EXPECT_EQ(game::level_map(), &test_map());
}

TEST_F(LevelMap, ViewTileRectFloorsTowardMinusInfinityAndClipsToTheMap) {
  struct view_case {
    int view_x, view_y, mx, my;
    game::tile_rect expected;
  };
  // The rectangle spans view - m to view + 640 + m across and view - m to view + 480 + m down. In
  // the fourth case rounding toward zero would give -1 instead of -2 for -60 / 32. An empty result
  // keeps its negative far edge.
  for (const view_case& c : std::vector<view_case>{
           {0, 0, 0, 0, {0, 0, 20, 15}},
           {0, 0, 320, 240, {0, 0, 30, 20}},      // clipped on every side
           {-33, -1, 0, 0, {0, 0, 18, 14}},       // (607) / 32 = 18, (479) / 32 = 14
           {-700, -500, 0, 0, {0, 0, -2, -1}},    // floor(-60 / 32), floor(-20 / 32): empty
           {100, 50, 10, 20, {2, 0, 23, 17}},     // floor(90/32) = 2, floor(750/32) = 23
       }) {
    game::current().view_x = c.view_x;
    game::current().view_y = c.view_y;
    EXPECT_EQ(game::view_tile_rect(c.mx, c.my), c.expected) << c.view_x << " " << c.view_y;
  }
}

TEST_F(LevelMap, WaterIsReadAtThePositionAndFireUnderTheBoxsBottomRow) {
  box_entity e(10, 10);  // box rows 10 - 16 ... 10 + 16 - 1 = 25: tile row 0
  EXPECT_TRUE(e.in_water());
  EXPECT_FALSE(e.on_fire_tile());
  e.set_y(20);  // bottom pixel row 20 - 16 + 32 - 1 = 35: tile row 1
  EXPECT_TRUE(e.in_water());
  EXPECT_TRUE(e.on_fire_tile());
  e.set_y(-40);  // outside the map
  EXPECT_FALSE(e.in_water());
}

}  // namespace
}  // namespace corvane::vantrel
