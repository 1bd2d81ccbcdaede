/*
 * Draws levels into a recorder and checks the text of the draw calls instead of pixels: their
 * order, position, colour and blend mode. The fixture builds maps of plainly coloured tiles, so
 * the colour in a recorded line tells which layer, tile or door was drawn. Tests either draw a
 * whole level or pass one layer to draw_layer, with a view made by view_at. Each recorder lives
 * for a single draw, which keeps the lines of different draws apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/rect_drawing.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/world_range.hpp"
#include "level_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// Draws itself as a 4 x 4 pixel fill of its own colour.
class filling_entity : public testing::box_entity {
 public:
  using box_entity::box_entity;
  // Positions and sizes are in 1/256 pixel, the unit that view_at gives the view, so the
  // subtraction needs no scaling and the 4 pixel side is 4 * 256.
  void draw_subpixel(const frame_view& view, int x, int y) override {
    fill_rect_fixed(x - view.view_x, y - view.view_y, 4 * 256, 4 * 256, 0x00fedcba);
  }
};

// Spells a tile's colour as the recorded lines do, so that the result can be joined to "bitmap ".
// The longest text is '#' and eight digits.
std::string colour_of(int tile) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", testing::plain_tile_colour(tile));
  return text;
}

class LevelDrawing : public testing::LevelTest {
 protected:
  void SetUp() override {
    testing::LevelTest::SetUp();
    // The initialiser of a static runs once per process, so the 64-tile set is written by the
    // first test and shared by the later ones. `wide` is static too, as it has to outlast the test
    // that made it.
    static const bool sets = [this] {
      shared_content();
      static testing::world_content wide;
      wide.put_plain_tileset("level_tiles64", 32, 32, 64);
      return true;
    }();
    (void)sets;
  }

  // Column c shows tile c % 64 on layer 0.
  TileMap* column_map(const std::string& name, int columns, int rows) {
    std::map<char, content::map_cell_legend> legend;
    std::vector<std::string> grid(rows, std::string());
    for (int c = 0; c < columns; ++c) {
      // The characters run from ' ' to '_' and start again at column 64, where the tile number
      // starts again too, so a repeated character still means the same tile. A 40-column map ends
      // at 'G' with tile 39.
      const char ch = static_cast<char>(' ' + c % 64);
      legend[ch].tiles[0] = c % 64;
      for (std::string& row : grid) row += ch;
    }
    content.put_map_grid(name, "level_tiles64", grid, legend);
    return get_tilemap(name).get();
  }
  // Every cell tile `tile` on layer 0, and with `upper` that tile on layer
  // 1, in front of the actors.
  TileMap* uniform_map(const std::string& name, int columns, int rows, int tile, int upper = content::no_tile) {
    content::map_cell_legend cell;
    cell.tiles = {tile, upper, content::no_tile, content::no_tile};
    // Layers from upper_start on are in front of the actors. There are four layers, 0 to 3, so 4
    // leaves none in front, while 1 puts layer 1 there and keeps layer 0 behind.
    cell.upper_start = upper == content::no_tile ? 4 : 1;
    content.put_map_grid(name, "level_tiles64", std::vector<std::string>(rows, std::string(columns, 'x')),
                         {{'x', cell}});
    return get_tilemap(name).get();
  }

  // The colour of each run of draws, consecutive repeats folded.
  static strings runs(const strings& lines) {
    // Cuts each line before " at ", which drops the position. The many tiles of one layer then
    // fold into one entry, and the result reads as the order of layers, doors and objects.
    strings out;
    for (const std::string& l : lines) {
      std::string what = l.substr(0, l.find(" at "));
      if (out.empty() || out.back() != what) out.push_back(what);
    }
    return out;
  }
  // Whether a draw starting with `what` went to screen pixel (x, y).
  static bool drawn(const strings& lines, const std::string& what, int x, int y) {
    // The closing space keeps a shorter number from matching a longer one: "64,3 " is no prefix of
    // "64,32 ".
    const std::string line = what + " at " + std::to_string(x) + "," + std::to_string(y) + " ";
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; });
  }

  // Takes the view in whole pixels and stores it in 1/256 pixel. `fraction` is the part of a tick
  // past `frame`, in 1/256 tick.
  frame_view view_at(int x, int y, int frame = 0, int fraction = 0) {
    frame_view v;
    v.view_x = x * 256;
    v.view_y = y * 256;
    v.frame_counter = frame;
    v.fraction = fraction;
    return v;
  }
};

TEST_F(LevelDrawing, LayersDoorsAndObjectsInTheirOrder) {
  Level level;
  level.map = uniform_map("ld_play", 20, 15, 11, 12);
  level.background.push_back({uniform_map("ld_back", 1, 1, 10), Level::normal, 0, 0});
  level.foreground.push_back({uniform_map("ld_front", 1, 1, 13), Level::normal, 0, 0});
  // Picture 2 is the third colour of the "doors" set, 0x00a20000. Tile (2, 1) lies at pixel (64,
  // 32), and the portal's tile (5, 1) at (160, 32).
  level.doors[3].picture = 2;
  level.doors[3].tile_x = 2;
  level.doors[3].tile_y = 1;
  level.doors[4] = level.doors[3];
  level.doors[4].tile_x = 5;
  level.doors[4].portal = true;
  game::add_object(boost::intrusive_ptr<filling_entity>(new filling_entity(100, 100)));
  const std::string door = "bitmap #00a20000";
  const std::string object = "fill #00fedcba";
  {
    testing::draw_recorder draws;
    level.draw(view_at(0, 0));
    EXPECT_EQ(runs(draws.lines), (strings{"bitmap " + colour_of(10), "bitmap " + colour_of(11), door, object,
                                          "bitmap " + colour_of(12), "bitmap " + colour_of(13)}));
    EXPECT_TRUE(drawn(draws.lines, door, 64, 32));
    EXPECT_TRUE(drawn(draws.lines, door, 160, 32));
  }
  {
    // An open plain door is not drawn; the portal is.
    game::open_door(3);
    game::open_door(4);
    testing::draw_recorder draws;
    level.draw(view_at(0, 0));
    EXPECT_EQ(std::count_if(draws.lines.begin(), draws.lines.end(),
                            [&](const std::string& l) { return l.find(door) == 0; }),
              1);
    EXPECT_TRUE(drawn(draws.lines, door, 160, 32));
  }
  {
    // Overland: all the playfield's layers behind the objects.
    level.flags = Level::overland;
    // Without the doors the runs are back layer, map layer 0, map layer 1, object, front layer.
    // Indices 1 and 2 and the last two entries are therefore fixed.
    level.doors[3].picture = level.doors[4].picture = -1;
    testing::draw_recorder draws;
    level.draw(view_at(0, 0));
    const strings r = runs(draws.lines);
    // Has to stop the test when it fails, because the lines below index the list without a check.
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[r.size() - 2], object);
    EXPECT_EQ(r.back(), "bitmap " + colour_of(13));
    EXPECT_EQ(r[1], "bitmap " + colour_of(11));
    EXPECT_EQ(r[2], "bitmap " + colour_of(12));
  }
}

TEST_F(LevelDrawing, LayerPositionsFollowTheirTypes) {
  Level level;
  level.map = uniform_map("lp_play", 80, 15, 1);  // 2560 pixels wide
  TileMap* layer = column_map("lp_layer", 40, 15);  // 1280
  struct position_case {
    const char* what;
    int type, speed_x, view_x, frame, fraction;
    int screen_x;  // where a column starts on screen
    int column;    // which one
  };
  for (const position_case& c : std::vector<position_case>{
           // 1920 * (1280 - 640) / (2560 - 640) = 640: column 20 at the left edge.
           {"normal", Level::normal, 0, 1920, 0, 0, 0, 20},
           {"normal at 0", Level::normal, 0, 0, 0, 0, 0, 0},
           // t = 3 * 256 + 128; 2 pixels per tick move the view 7 pixels back.
           {"scroll", Level::scroll, 2, 0, 3, 128, 7, 0},
           {"scroll with the view", Level::scroll, 2, 64, 3, 128, 7, 2},
           {"static scroll ignores the view", Level::static_scroll, 1, 1000, 1, 0, 1, 0},
           {"storm", Level::storm, 1, 1000, 1, 0, 1, 0},
       }) {
    SCOPED_TRACE(c.what);
    // The vertical speed is 0 and the view's y is 0, so the top row stays at screen y 0 in every
    // case. With the view at 64 and a drift of 7 the layer is seen from pixel 57, which puts
    // column 2, at pixel 64, on screen x 7.
    level.background = {{layer, c.type, c.speed_x, 0}};
    testing::draw_recorder draws;
    level.draw_layer(level.background[0], view_at(c.view_x, 0, c.frame, c.fraction));
    EXPECT_TRUE(drawn(draws.lines, "bitmap " + colour_of(c.column), c.screen_x, 0));
  }
}

TEST_F(LevelDrawing, AStormFlashesForEightTicksInEach256) {
  Level level;
  level.map = uniform_map("st_play", 20, 15, 1);
  const Level::layer storm{uniform_map("st_layer", 1, 1, 5), Level::storm, 0, 0};
  // The flash is the end of the cycle: frame % 256 from 248 to 255 draws without the darkening
  // multiply. Frame 504 is 256 + 248 and flashes, while 256 begins a new dark stretch.
  for (const auto& [frame, darkened] : std::vector<std::pair<int, bool>>{
           {0, true}, {247, true}, {248, false}, {255, false}, {256, true}, {504, false}}) {
    testing::draw_recorder draws;
    level.draw_layer(storm, view_at(0, 0, frame));
    ASSERT_FALSE(draws.lines.empty());
    EXPECT_EQ(draws.lines[0].find(" multiply ") != std::string::npos, darkened) << frame << draws.lines[0];
  }
}

TEST_F(LevelDrawing, ADoorPicturePastTheSetDrawsNothingAndIsLoggedOnce) {
  Level level;
  level.map = uniform_map("dp_play", 20, 15, 1);
  // "doors" has pictures 0 to 7.
  for (const auto& [door, picture] : std::vector<std::pair<int, int>>{{2, 8}, {3, 2}, {5, 40}}) {
    level.doors[door].picture = picture;
    level.doors[door].tile_x = door;
    level.doors[door].tile_y = 0;
    level.doors[door].portal = true;
  }
  // Three frames, so that an error logged per draw would show up as repeats. Door 3 has a valid
  // picture and lies between the two bad doors, so its draw at x 96 shows that a bad picture does
  // not end the loop over the doors.
  for (int frame = 0; frame < 3; ++frame) {
    testing::draw_recorder draws;
    ASSERT_NO_THROW(level.draw(view_at(0, 0, frame)));
    EXPECT_TRUE(drawn(draws.lines, "bitmap #00a20000", 96, 0)) << frame;
  }
  EXPECT_EQ(errors(), (strings{"Attempted to access out-of-bounds tile: doors:8",
                               "Attempted to access out-of-bounds tile: doors:40"}));
}

TEST_F(LevelDrawing, DriftSpeedsBeyondTheWorldsRangeDriftAsItsEdge) {
  Level level;
  level.map = uniform_map("dr_play", 80, 15, 1);
  TileMap* layer = column_map("dr_layer", 40, 15);
  // Script-free data can hold any int; the drift multiplies it by the
  // frame count, which the sanitizer build checks.
  const auto lines_at = [&](int speed, int frame) {
    // The same speed goes to both axes, so the horizontal and the vertical drift are both driven
    // to the extremes.
    level.background = {{layer, Level::scroll, speed, speed}};
    testing::draw_recorder draws;
    level.draw_layer(level.background[0], view_at(0, 0, frame, 255));
    return draws.lines;
  };
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  // Comparing whole recordings demands that a speed past the limit draws exactly what the limit
  // itself draws, at ordinary and extreme frame counts alike.
  for (const int frame : {2147483647, -2147483647 - 1, 1000}) {
    EXPECT_EQ(lines_at(2147483647, frame), lines_at(world_limit, frame)) << frame;
    EXPECT_EQ(lines_at(-2147483647 - 1, frame), lines_at(-world_limit, frame)) << frame;
  }
}

}  // namespace
}  // namespace corvane::vantrel
