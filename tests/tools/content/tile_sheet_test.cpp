// Tile sets cut from sheets, read back through the game's loader.
#include "tools/content/tile_sheet.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "refused_inputs.hpp"

#include "game/ui/tile_set.hpp"

namespace corvane::content {
namespace {

// Four 2 x 1 cells in two rows: cell k's pixels are 0x000000k0 + x.
pixel_array four_cells() {
  pixel_array sheet(0, 0, 4, 2);
  // Cells are numbered along a row, then down: x = 2, y = 1 lies in cell 1 * 2 + 2 / 2 = 3 and
  // gets 0x30. Every cell thus has pixels of its own, which tell the tests where a picture came
  // from.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) sheet(x, y) = static_cast<unsigned>(((y * 2 + x / 2) << 4) + x % 2);
  return sheet;
}

TEST(TileSheet, FramesBecomePicturesByFirstUseInNumberedSlots) {
  // The doubled space and the carriage return are deliberate: neither may become part of a field.
  const tile_set_file file = tile_set_from_sheet(four_cells(), "size 2 1\n# comment\ntile 5 3 1x 3yt -  flags 7\r\ntile 2 3\n");
  const vantrel::TileSet set("sheet", file.bytes());
  // There are slots up to the highest number used, 5, and the numbers not listed stay as empty
  // slots.
  ASSERT_EQ(set.tile_slots(), 6);
  for (int empty : {0, 1, 3, 4}) EXPECT_FALSE(set.tile(empty)) << empty;
  // Tile 2 uses cell 3 again and shares its picture, so three uses of cells give two pictures.
  ASSERT_EQ(set.image_count(), 2);
  EXPECT_EQ(set.image(1).pixel(1, 0), 0x31u);  // cell 3, first used
  EXPECT_EQ(set.image(2).pixel(0, 0), 0x10u);  // cell 1
  // A frame is a picture number, counted from 1, with its suffixes in the top three bits. 1x is
  // picture 2 plus 0x2000, 3yt is picture 1 plus 0xc000, and "-" is 0.
  EXPECT_EQ(set.tile(5)->frames(), (std::vector<std::uint16_t>{1, 0x2002, 0xc001, 0}));
  EXPECT_EQ(set.tile(5)->flags(), 7);
  EXPECT_EQ(set.tile(2)->frames(), std::vector<std::uint16_t>{1});
}

TEST(TileSheet, RangesGiveOneCellPerTile) {
  const vantrel::TileSet set("range", tile_set_from_sheet(four_cells(), "size 2 1\ntiles 10 12 1\n").bytes());
  ASSERT_EQ(set.tile_slots(), 13);
  // Tile 10 takes cell 1 and each later tile the next cell, so tile 12 has cell 3 and its first
  // pixel is 0x30.
  for (int t = 10; t <= 12; ++t) EXPECT_EQ(set.image(set.tile(t)->frames()[0]).pixel(0, 0), unsigned(t - 9) << 4);
}

// In the range case tiles 0, 1 and 2 take cells 1, 2 and 3; tile 3 would need cell 4, but the
// sheet ends at 3.
TEST(TileSheet, RefusesWhatTheReaderWouldMisread) {
  testing::expect_refused(
      {
          {"tile 0 0\n", "line 1: the list must start with 'size WIDTH HEIGHT'"},
          {"size 3 1\ntile 0 0\n", "the sheet is not a whole number of 3 x 1 cells"},
          {"size 2 1\ntile 0 4\n", "line 2: cell 4 is past the sheet"},
          {"size 2 1\ntile 0 0\ntile 0 1\n", "line 3: tile 0 given twice"},
          {"size 2 1\ntiles 0 3 1\n", "line 2: cell 4 is past the sheet"},
          {"size 2 1\ntile 65536 0\n", "line 2: tile number outside 0..65535"},
          {"size 2 1\ntile 0 0q\n", "line 2: unknown frame suffix in 0q"},
          {"size 2 1\ntile 0 0 flags 256\n", "line 2: flags outside 0..255"},
          {"size 2 1\nframe 0 0\n", "line 2: unknown tile list entry 'frame'"},
          {"", "empty tile list"},
      },
      [](const char* text) { tile_set_from_sheet(four_cells(), text); });
}

// Numbers start at 1, so 8191 tiles use pictures 1 to 8191. One more would be 8192, or 0x2000,
// which is the bit of the x suffix.
TEST(TileSheet, PictureNumbersStopAtThirteenBits) {
  pixel_array sheet(0, 0, 8192, 1);
  EXPECT_NO_THROW(tile_set_from_sheet(sheet, "size 1 1\ntiles 0 8190 0\n"));
  EXPECT_THROW(tile_set_from_sheet(sheet, "size 1 1\ntiles 0 8191 0\n"), std::invalid_argument);
}

}  // namespace
}  // namespace corvane::content
