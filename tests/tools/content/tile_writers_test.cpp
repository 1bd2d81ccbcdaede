/*
 * Checks the tile set and tile map writers byte for byte against strings put together by hand. The
 * game's loaders take no part, so a mistake shared by writer and loader cannot hide here. The le32
 * and le16 helpers spell out the expected numbers in file order, and each test fills a writer
 * object and compares what bytes() returns. Further tests feed both writers input that they must
 * refuse.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace corvane::content {
namespace {

// Lowest byte first on any host. The braces make a string of exactly four characters, zero bytes
// included.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string le16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

TEST(TileSetWriter, CurrentLayoutStoresColoursNumbersAndFlags) {
  tile_set_file set(2, 1);
  EXPECT_EQ(set.add_picture({0x00ff0000, 0x40112233}), 1);
  set.add_tile(5, {1, 0x8001}, 7);
  const std::string expected = le32(1) + le32(2) + le32(1) + le32(1) + le32(0x00ff0000) + le32(0x40112233) + le32(1) +
                               le16(5) + le32(2) + le16(1) + le16(0x8001) + "\x07";
  EXPECT_EQ(set.bytes(), expected);
}

TEST(TileSetWriter, OldLayoutStoresRgbaWordsAndNoNumbersOrFlags) {
  // The third argument, 0, selects the old layout and is also the file's first word.
  tile_set_file set(1, 1, 0);
  set.add_filled_picture(0x00ff0000);
  set.add_tile(9, {1}, 3);
  // The colour's top byte is 0 for opaque in the program but ff in this layout, so 0x00ff0000 is
  // stored as 0xff0000ff. Tile number 9 and flags 3 leave no trace.
  EXPECT_EQ(set.bytes(), le32(0) + le32(1) + le32(1) + le32(1) + le32(0xff0000ff) + le32(1) + le32(1) + le16(1));
}

TEST(TileSetWriter, RefusesWrongPictureSizesAndNumbers) {
  EXPECT_THROW(tile_set_file(-1, 2), std::invalid_argument);
  tile_set_file set(2, 2);
  // A 2 x 2 picture needs four pixels, not three; below, 0x10000 is one more than a 16-bit tile
  // number can hold.
  EXPECT_THROW(set.add_picture({1, 2, 3}), std::invalid_argument);
  EXPECT_THROW(set.add_tile(0x10000, {}), std::invalid_argument);
}

TEST(TileMapWriter, CellsFromTheLegendRowByRow) {
  map_cell_legend wall;
  wall.tiles = {0, no_tile, 2, max_map_tile};
  wall.code = 0x11;
  wall.shape = 0x0f;
  wall.flags = 0x01;
  wall.upper_start = 2;
  const tile_map_file map("walls", {"#.", ".#"}, {{'#', wall}, {'.', map_cell_legend{}}});
  // The explicit length is needed because a string made from the literal alone would end at its
  // first zero byte.
  const std::string blank = le16(0) + le16(0) + le16(0) + le16(0) + std::string("\0\0\0\x04", 4);
  // Tiles are stored one higher, so no_tile becomes 0 and max_map_tile becomes 0x7fff.
  const std::string filled = le16(1) + le16(0) + le16(3) + le16(0x7fff) + "\x11\x0f\x01\x02";
  EXPECT_EQ(map.bytes(), le32(0) + le32(5) + "walls" + le32(2) + le32(2) + filled + blank + blank + filled);
}

TEST(TileMapWriter, RefusesUnknownCharactersRaggedRowsAndBadTiles) {
  // Calling bytes() as well lets the refusal come from either the constructor or the writing.
  EXPECT_THROW(tile_map_file("s", {"ab"}, {{'a', {}}}).bytes(), std::invalid_argument);
  EXPECT_THROW(tile_map_file("s", {"aa", "a"}, {{'a', {}}}).bytes(), std::invalid_argument);
  map_cell_legend bad;
  bad.tiles[1] = max_map_tile + 1;
  EXPECT_THROW(tile_map_file("s", {"a"}, {{'a', bad}}).bytes(), std::invalid_argument);
}

}  // namespace
}  // namespace corvane::content
