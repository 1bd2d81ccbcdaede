// Maps from their text form, read back through the game's loader.
#include "tools/content/map_text.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "refused_inputs.hpp"

#include "game/ui/tile_map.hpp"

namespace corvane::content {
namespace {

// The only route from text to checks is parse_map_text, then bytes(), then TileMap, so an error in
// the writer's layout shows up as a wrong accessor value. Each row character is looked up in the
// legend, and the blank line after the grid adds no row: the height stays 2.
TEST(MapText, CellsComeBackThroughTheAccessors) {
  const std::string text =
      "tileset cave\n"
      "legend # 3 - - 32766 shape 15 flags 8 upper 2\n"
      "legend . - - - -\n"
      "legend E - - - - code 0x10 flags 1\n"
      "grid\n"
      "####\n"
      "#E.#\n"
      "\n";
  const tile_map_file file = parse_map_text(text);
  const vantrel::TileMap map("text_map", file.bytes());
  ASSERT_EQ(map.width(), 4);
  ASSERT_EQ(map.height(), 2);
  EXPECT_EQ(map.shape_at(0, 0), 15);
  EXPECT_EQ(map.flags_at(3, 1), 8);
  EXPECT_EQ(map.code_at(1, 1), 0x10);
  EXPECT_EQ(map.flags_at(1, 1), 1);
  EXPECT_EQ(map.shape_at(2, 1), 0);
  const vantrel::map_cell* wall = map.cell_at(0, 1);
  ASSERT_NE(wall, nullptr);
  // Tile numbers are stored one higher so that 0 can mean an empty layer: 3 becomes 4, "-" becomes
  // 0 and 32766 becomes 32767, the largest value 15 bits hold.
  EXPECT_EQ(wall->tiles[0], 4);
  EXPECT_EQ(wall->tiles[1], 0);
  EXPECT_EQ(wall->tiles[3], 32767);
  EXPECT_EQ(wall->upper_start, 2);
}

TEST(MapText, RefusesWhatTheReaderWouldMisread) {
  testing::expect_refused(
      {
          {"legend . - - - -\ngrid\n..\n", "the map names no tile set"},
          {"tileset t\nlegend . - - - -\n", "the map has no grid"},
          {"tileset t\nlegend . - - - -\ngrid\n..\n.\n", "line 5: row of a different length"},
          {"tileset t\nlegend . - - - -\ngrid\n.x\n", "line 4: no legend for 'x'"},
          {"tileset t\nlegend . 32767 - - -\ngrid\n.\n", "line 2: tile number outside 0..32766"},
          {"tileset t\nlegend . - - - - code 256\ngrid\n.\n", "line 2: 256 is outside 0..255"},
          {"tileset t\nlegend . - - - - colour 1\ngrid\n.\n", "line 2: unknown cell field 'colour'"},
          {"tileset t\nlegend . - - - -\nlegend . 1 - - -\ngrid\n.\n", "line 3: character '.' given twice"},
          {"tileset t\nlegend .. - - - -\ngrid\n.\n", "line 2: a legend names one character"},
      },
      [](const char* text) { parse_map_text(text); });
}

}  // namespace
}  // namespace corvane::content
