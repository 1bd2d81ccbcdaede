/*
 * Builds tile set files in memory, loads them and checks the pictures, tiles, log lines and
 * exceptions that come out. Bytes come from tile_set_file, or from le32 and le16 where a test
 * needs a layout or a size the writer would not give. They go straight into a TileSet, or through
 * the test archive into get_tileset and tileset_handle, which share sets by name. The damage tests
 * feed cut, oversized or bit-flipped bytes to the same constructor, and two of them then draw the
 * result with draw_everything. Pictures are numbered from 1 throughout, and a frame of 0 is blank.
 */
#include "game/ui/tile_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "game/ui/sdl_guard.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "support/log_capture.hpp"
#include "support/memory_bound.hpp"
#include "support/tile_content.hpp"

namespace corvane::vantrel {
namespace {

using content::tile_set_file;

// Lowest byte first, whatever the host's byte order: le32(0x12345678) gives the bytes 78 56 34 12.
// The braces build a string of exactly four characters, so zero bytes stay in it.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string le16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// Two 2 x 1 pictures; tiles 5 (two frames) and 2, then 5 again.
tile_set_file sparse_set() {
  tile_set_file set(2, 1);
  set.add_picture({0x00ff0000, 0x40112233});
  set.add_picture({0x000000ff, 0xff000000});
  // The arguments are the slot, the frames as picture numbers, and the flags. Slot 5 comes before
  // slot 2 and again after it, so a reader that went by file order would fail the tests below.
  set.add_tile(5, {1, 2}, 9);
  set.add_tile(2, {2}, 3);
  set.add_tile(5, {2, 1, 0}, 4);
  return set;
}

// The highest number used is 5, so there are six slots, and those no record names stay empty. Slot
// 5 must have the frames and flags of its second record, with nothing left of {1, 2} or 9.
TEST(TileSetLoading, CurrentLayoutFillsNumberedSlotsLaterRecordsReplacing) {
  const TileSet set("sparse", sparse_set().bytes());
  EXPECT_EQ(set.tile_width(), 2);
  EXPECT_EQ(set.tile_height(), 1);
  ASSERT_EQ(set.image_count(), 2);
  EXPECT_EQ(set.image(1).pixel(1, 0), 0x40112233u);
  ASSERT_EQ(set.tile_slots(), 6);
  for (int empty : {0, 1, 3, 4}) EXPECT_FALSE(set.tile(empty)) << empty;
  const boost::shared_ptr<Tile> five = set.tile(5);
  ASSERT_TRUE(five);
  EXPECT_EQ(five->frames(), (std::vector<std::uint16_t>{2, 1, 0}));
  EXPECT_EQ(five->flags(), 4);
  EXPECT_EQ(&five->set(), &set);
  EXPECT_EQ(set.tile(2)->flags(), 3);
}

// The pixel's bytes are red ff, green 00, blue 00, alpha ff. Colours here keep transparency in the
// top byte, so full alpha becomes 00 and the result is 0x00ff0000. Old tile records hold just a
// frame count and the frames: slots follow file order and flags read as 0.
TEST(TileSetLoading, OldLayoutTurnsRgbaIntoColoursAndNumbersTilesInOrder) {
  const std::string file = le32(0) + le32(1) + le32(1) + le32(1) + le32(0xff0000ff) + le32(2) + le32(1) + le16(1) +
                           le32(2) + le16(1) + le16(0x2001);
  const TileSet set("old", file);
  ASSERT_EQ(set.image_count(), 1);
  EXPECT_EQ(set.image(1).pixel(0, 0), 0x00ff0000u);
  ASSERT_EQ(set.tile_slots(), 2);
  EXPECT_EQ(set.tile(0)->frames(), std::vector<std::uint16_t>{1});
  EXPECT_EQ(set.tile(1)->frames(), (std::vector<std::uint16_t>{1, 0x2001}));
  EXPECT_EQ(set.tile(1)->flags(), 0);
}

TEST(TileSetLoading, TheWritersOldLayoutReadsBackAsTheSameColours) {
  tile_set_file old(2, 1, -3);
  old.add_picture({0x00123456, 0x80402010});
  const TileSet set("old_writer", old.bytes());
  EXPECT_EQ(set.image(1).pixel(0, 0), 0x00123456u);
  // A half transparent pixel shows up an alpha byte that is inverted on one side only, which would
  // turn 0x80 into 0x7f.
  EXPECT_EQ(set.image(1).pixel(1, 0), 0x80402010u);
}

TEST(TileSetCache, LoadsFromTheArchiveOncePerName) {
  testing::tile_content files;
  files.put_tileset("cached_once", sparse_set());
  corvane::testing::log_capture log;
  const boost::shared_ptr<TileSet> first = get_tileset("cached_once");
  EXPECT_EQ(get_tileset("cached_once"), first);
  EXPECT_EQ(first->name(), "cached_once");
  EXPECT_EQ(first->tile_slots(), 6);
  // Equal pointers show the set is shared; the single message shows the second call did not load
  // again.
  EXPECT_EQ(log.texts(log_info), std::vector<std::string>{"Loading tileset cached_once..."});
}

// The empty set is cached under the name like a loaded one, so the second call adds no second
// error. It has no slots at all, hence tile(0) throws instead of giving an empty pointer.
TEST(TileSetCache, MissingFileIsReportedOnceAndCachedEmpty) {
  sdl_guard sdl;
  corvane::testing::log_capture log;
  const boost::shared_ptr<TileSet> missing = get_tileset("never_written");
  EXPECT_EQ(get_tileset("never_written"), missing);
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Unable to find file 'tilesets/never_written.vantrel_tileset'."});
  EXPECT_EQ(missing->tile_width(), 0);
  EXPECT_EQ(missing->image_count(), 0);
  EXPECT_THROW(missing->tile(0), std::out_of_range);
}

// Slots run from 0 to 5, so 6 is the first number past the end. A number outside logs and throws,
// while an empty slot inside logs and returns an empty pointer that callers must test.
TEST(TileSetLookup, OutOfBoundsThrowsAndMissingGivesNothing) {
  const TileSet set("lookup", sparse_set().bytes());
  corvane::testing::log_capture log;
  EXPECT_THROW(set.tile(6), std::out_of_range);
  EXPECT_THROW(set.tile(-1), std::out_of_range);
  EXPECT_FALSE(set.tile(3));
  EXPECT_EQ(log.texts(log_error),
            (std::vector<std::string>{"Attempted to access out-of-bounds tile: lookup:6",
                                      "Attempted to access out-of-bounds tile: lookup:-1",
                                      "Attempted to access missing tile: lookup:3"}));
}

TEST(TileOpacity, TheFramesPictureOutsideAndBlankGiveZero) {
  tile_set_file file(2, 1);
  file.add_picture({0x40112233, 0xff000000});
  file.add_tile(0, {1, 0, 7});
  file.add_tile(1, {});
  const TileSet set("opacity", file.bytes());
  // The returned pointer is gone after this line, so the reference relies on the set itself
  // keeping the tile alive.
  const Tile& tile = *set.tile(0);
  // Opacity is 0xff less the transparency byte: 0xff - 0x40 = 0xbf, and the neighbouring pixel
  // with 0xff gives 0.
  EXPECT_EQ(tile.opacity_at(0, 0, 0), 0xbf);
  EXPECT_EQ(tile.opacity_at(1, 0, 0), 0);
  // Three frames, so frame 3 is frame 0 again.
  EXPECT_EQ(tile.opacity_at(0, 0, 3), 0xbf) << "frames repeat";
  EXPECT_EQ(tile.opacity_at(0, 0, 1), 0) << "blank frame";
  EXPECT_EQ(tile.opacity_at(0, 0, 2), 0) << "picture the set lacks";
  for (const auto& [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 1}, {0, -1}}) EXPECT_EQ(tile.opacity_at(x, y, 0), 0);
  EXPECT_EQ(set.tile(1)->opacity_at(0, 0, 0), 0) << "no frames";
}

// Draws every frame of the first tiles and the last, as a caller meeting a
// damaged set would. (Each empty slot logs a line; a flipped number can make
// thousands.)
void draw_everything(const TileSet& set) {
  // With 5000 slots this visits 0 to 8, then 4999, and stops; with three slots it visits 0, 1 and
  // 2.
  for (int i = 0; i < set.tile_slots(); i = i < 8 ? i + 1 : std::max(i + 1, set.tile_slots() - 1))
    if (const boost::shared_ptr<Tile> tile = set.tile(i))
      for (int frame = 0; frame < tile->frame_count() + 1; ++frame) {
        // The last round asks for one frame past the end, and a tile without frames is still drawn
        // once.
        tile->draw(0, 0, frame, 0);
        tile->draw(0, 0, frame, tile_glow_mode);
        tile->opacity_at(0, 0, static_cast<unsigned>(frame));
      }
}

TEST(TileSetDamage, EveryCutKeepsWhatWasReadWholeAndSaysSo) {
  for (const int version : {1, 0}) {
    tile_set_file file(2, 1, version);
    file.add_picture({1, 2});
    file.add_picture({3, 4});
    file.add_tile(0, {1, 2});
    file.add_tile(1, {2});
    const std::string bytes = file.bytes();
    // A header of four 32-bit numbers, then two pictures of 2 x 1 pixels at 4 bytes each: the
    // first ends at byte 24, the second at 32.
    const std::size_t second_picture_end = 16 + 16;
    // The whole length is left out, since an uncut file would log no error.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      corvane::testing::log_capture log;
      const TileSet set("cut", bytes.substr(0, cut));
      EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Truncated tile set file 'tilesets/cut.vantrel_tileset'."})
          << "version " << version << " cut " << cut;
      EXPECT_EQ(set.image_count(), cut < 24 ? 0 : cut < second_picture_end ? 1 : 2) << cut;
      testing::bitmap_region_recorder draws;
      draw_everything(set);
    }
  }
}

// A count or size from the file must be checked against the bytes left before it is used. In the
// case that keeps two pictures, eight bytes follow the header: the 5 and the tile count are both
// taken as pixels, and the third picture finds nothing. Pictures of width 0 use no bytes, so
// running out of data would never end their loop.
TEST(TileSetDamage, SizesBeyondTheDataAreRefused) {
  const std::string tiles = le32(0);
  const struct {
    const char* what;
    std::string bytes;
    int pictures_kept;
  } cases[] = {
      {"negative width", le32(1) + le32(0xffffffff) + le32(1) + le32(0) + tiles, 0},
      {"overflowing picture size", le32(1) + le32(0x7fffffff) + le32(0x7fffffff) + le32(1) + tiles, 0},
      {"more pictures than bytes", le32(1) + le32(1) + le32(1) + le32(0x7fffffff) + le32(5) + tiles, 2},
      {"pictures without pixels", le32(1) + le32(0) + le32(5) + le32(0x7fffffff) + tiles, 0},
      {"negative picture count", le32(1) + le32(1) + le32(1) + le32(0x80000000) + tiles, 0},
      {"more frames than bytes", le32(1) + le32(0) + le32(0) + le32(0) + le32(1) + le16(0) + le32(0x7fffffff), 0},
      {"negative tile count", le32(1) + le32(0) + le32(0) + le32(0) + le32(0xfffffff0), 0},
  };
  for (const auto& c : cases) {
    corvane::testing::log_capture log;
    const TileSet set("sizes", c.bytes);
    EXPECT_TRUE(log.contains(log_error, "Truncated tile set file 'tilesets/sizes.vantrel_tileset'.")) << c.what;
    EXPECT_EQ(set.image_count(), c.pictures_kept) << c.what;
    EXPECT_EQ(set.tile_slots(), 0) << c.what;
    EXPECT_GE(set.tile_width(), 0) << c.what;
  }
}

// A picture is made when first used: a million 1 x 1 pictures (4 MB) cost
// about their bytes, not a bitmap each.
TEST(TileSetDamage, AMillionTinyPicturesCostAboutTheirBytes) {
  // Picture k holds the single pixel k - 1, so the first and last show that numbering holds across
  // the whole file.
  CORVANE_EXPECT_WITHIN_MEMORY(32, {
    constexpr std::uint32_t count = 1 << 20;
    std::string file = le32(1) + le32(1) + le32(1) + le32(count);
    file.reserve(file.size() + count * 4 + 4);
    for (std::uint32_t n = 0; n < count; ++n) file += le32(n);
    file += le32(0);
    const TileSet set("tiny", file);
    ASSERT_EQ(set.image_count(), static_cast<int>(count));
    EXPECT_EQ(set.image(1).pixel(0, 0), 0u);
    EXPECT_EQ(set.image(static_cast<int>(count)).pixel(0, 0), count - 1);
    EXPECT_EQ(set.image(static_cast<int>(count)).size(), (quorvellis::vector2<int>{1, 1}));
  });
}

// The fixed seed repeats the same damage on each run. There are no expectations on the result,
// because a flip may leave a valid file; the test is that loading and drawing get through.
TEST(TileSetDamage, SeededByteFlipsLoadAndDrawSafely) {
  tile_set_file file(3, 2);
  file.add_filled_picture(0x00808080);
  file.add_filled_picture(0x40102030);
  // Frames with high bits set and with a number far beyond the two pictures, so even light damage
  // starts from unusual values.
  file.add_tile(3, {1, 0xe002, 0x1fff});
  file.add_tile(0, {2});
  const std::string bytes = file.bytes();
  std::mt19937 random(20241215);
  for (int round = 0; round < 400; ++round) {
    std::string damaged = bytes;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i)
      damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
    const TileSet set("flipped", damaged);
    testing::bitmap_region_recorder draws;
    draw_everything(set);
  }
}

TEST(TilesetHandle, LoadsItsSetOnFirstUse) {
  testing::tile_content files;
  files.put_tileset("handle_set", sparse_set());
  corvane::testing::log_capture log;
  tileset_handle handle("handle_set");
  EXPECT_EQ(handle.set_name(), "handle_set");
  // Making the handle and asking its name must not load anything; the first tile call does, and
  // the second uses the same set.
  EXPECT_TRUE(log.texts(log_info).empty());
  EXPECT_EQ(handle.tile(5)->flags(), 4);
  EXPECT_EQ(handle.tile(2)->flags(), 3);
  EXPECT_EQ(log.texts(log_info), std::vector<std::string>{"Loading tileset handle_set..."});
}

}  // namespace
}  // namespace corvane::vantrel
