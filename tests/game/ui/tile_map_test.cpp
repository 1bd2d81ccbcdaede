/*
 * Checks how a tile map is loaded, merged, read and drawn. A test builds a map file from text rows
 * and a legend, get_tilemap loads it with its tile set, and draw turns a view position, a frame
 * and a select value into recorded bitmap calls to compare. Missing, cut-off and refused files
 * give an empty map and a log line, and drawing an empty map has no effect. Loaded maps are kept
 * by name, so the tests use names of their own or construct a TileMap directly from bytes.
 */
#include "game/ui/tile_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <boost/weak_ptr.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/sdl_guard.hpp"
#include "game/ui/tile_set.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "support/log_capture.hpp"
#include "support/tile_content.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {
namespace {

using content::map_cell_legend;
using content::tile_map_file;
using content::tile_set_file;

// 32 x 32 pictures filled with their own number; tile n shows picture n + 1.
tile_set_file numbered_set(int count) {
  tile_set_file file(32, 32);
  for (int n = 0; n < count; ++n) {
    file.add_filled_picture(static_cast<quorvellis::color>(n + 1));
    // Entry 0 would be a blank frame, so the pictures have to be one ahead of the tiles.
    file.add_tile(n, {static_cast<std::uint16_t>(n + 1)});
  }
  return file;
}

// Takes back the offset from numbered_set: pixel value 3 means tile 2.
int tile_of(const bitmap_region_call& call) { return static_cast<int>(call.bitmap.pixel(0, 0)) - 1; }

// Code, shape and flags get consecutive values, such as 0x20, 0x21 and 0x22, so an accessor that
// returned the wrong one of them would be noticed. A tile of -1 leaves that layer empty. The
// default upper_start of 4 puts the four layers in the lower part.
map_cell_legend cell_of(std::array<int, 4> tiles, int code = 0, int upper_start = 4) {
  map_cell_legend c;
  c.tiles = tiles;
  c.code = static_cast<std::uint8_t>(code);
  c.shape = static_cast<std::uint8_t>(code + 1);
  c.flags = static_cast<std::uint8_t>(code + 2);
  c.upper_start = static_cast<std::uint8_t>(upper_start);
  return c;
}

class TileMapTest : public ::testing::Test {
 protected:
  TileMapTest() { files.put_tileset("map_tiles", numbered_set(8)); }

  boost::shared_ptr<TileMap> map_of(const std::string& name, std::vector<std::string> rows,
                                    std::map<char, map_cell_legend> legend) {
    // The file has to be in place before get_tilemap looks for it. For a name that is already
    // loaded the kept map comes back, whatever was stored since.
    files.put_map(name, tile_map_file("map_tiles", std::move(rows), std::move(legend)));
    return get_tilemap(name);
  }

  testing::tile_content files;
  testing::bitmap_region_recorder draws;
};

// The outside points go one step past each of the four edges. At those places cell_at gives null,
// and the other accessors must give 0 without following it.
TEST_F(TileMapTest, AccessorsReadCellsAndGiveZeroOutside) {
  const auto map = map_of("accessors", {"ab", "ba", "aa"}, {{'a', cell_of({0, -1, -1, -1}, 0x10)},
                                                            {'b', cell_of({1, -1, -1, -1}, 0x20)}});
  EXPECT_EQ(map->width(), 2);
  EXPECT_EQ(map->height(), 3);
  EXPECT_EQ(map->pixel_width(), 64);
  EXPECT_EQ(map->pixel_height(), 96);
  EXPECT_EQ(map->code_at(1, 0), 0x20);
  EXPECT_EQ(map->shape_at(1, 0), 0x21);
  EXPECT_EQ(map->flags_at(0, 1), 0x22);
  for (const auto& [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 3}}) {
    EXPECT_EQ(map->code_at(x, y), 0);
    EXPECT_EQ(map->shape_at(x, y), 0);
    EXPECT_EQ(map->flags_at(x, y), 0);
    EXPECT_EQ(map->cell_at(x, y), nullptr);
  }
}

// The empty map is kept under its name like a loaded one, so the second request returns the same
// pointer and adds neither a search nor an error. With no tile set to ask for a tile size,
// pixel_width has to be 0.
TEST_F(TileMapTest, MissingMapIsReportedOnceEmptyAndDrawsNothing) {
  // The end of the guard empties the caches, so the empty map does not outlast this test.
  sdl_guard sdl;
  corvane::testing::log_capture log;
  const auto map = get_tilemap("no_such_map");
  EXPECT_EQ(get_tilemap("no_such_map"), map);
  EXPECT_EQ(log.texts(log_info), std::vector<std::string>{"Loading tile map no_such_map..."});
  EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Unable to find file 'maps/no_such_map.vantrel_map'."});
  EXPECT_EQ(map->tileset(), nullptr);
  EXPECT_EQ(map->pixel_width(), 0);
  map->draw(0, 0, 0, 0);
  EXPECT_TRUE(draws.calls.empty());
}

// The view is 20 x 15 tiles of 32 pixels, or 640 x 480, drawn row by row. Call 19 is the last
// column of the first row and shows map column 19 % 3 = 1. The map's single row repeats downwards
// in the same way.
TEST_F(TileMapTest, NarrowMapRepeatsAcrossTheView) {
  const auto map = map_of("narrow", {"abc"}, {{'a', cell_of({0, -1, -1, -1})}, {'b', cell_of({1, -1, -1, -1})},
                                              {'c', cell_of({2, -1, -1, -1})}});
  map->draw(0, 0, 0, 0);
  ASSERT_EQ(draws.calls.size(), 20u * 15u);
  for (std::size_t i = 0; i < draws.calls.size(); ++i) {
    EXPECT_EQ(tile_of(draws.calls[i]), static_cast<int>(i % 20 % 3)) << i;
    EXPECT_EQ(draws.calls[i].dst_x, static_cast<int>(i % 20) * 32 * 256);
    EXPECT_EQ(draws.calls[i].dst_y, static_cast<int>(i / 20) * 32 * 256);
    EXPECT_EQ(draws.calls[i].width, 32 * 256);
    EXPECT_EQ(draws.calls[i].alpha, 255);
  }
}

TEST_F(TileMapTest, ViewBeforeTheMapShowsItsLastColumnAndPixelFormMatches) {
  const auto map = map_of("wide", {"abc", "cba"}, {{'a', cell_of({0, -1, -1, -1})}, {'b', cell_of({1, -1, -1, -1})},
                                                   {'c', cell_of({2, -1, -1, -1})}});
  // A view one pixel left of the map (-256 in 1/256 pixels) begins inside the repeated last
  // column. That column starts 31 pixels further left and shows tile 2.
  map->draw(-256, 0, 0, 0);
  ASSERT_FALSE(draws.calls.empty());
  EXPECT_EQ(draws.calls[0].dst_x, -31 * 256) << "its last pixel column at the left edge";
  EXPECT_EQ(tile_of(draws.calls[0]), 2);
  // The offsets cover both signs and positions well outside the 96 x 64 pixel map, where rounding
  // towards zero instead of downwards would make the two forms differ.
  for (const auto& [x, y] : {std::pair{-1, 0}, {5, -7}, {-1000, 333}, {40, 64}}) {
    draws.calls.clear();
    map->draw(x * 256, y * 256, 0, 0);
    std::vector<std::vector<int>> fixed;
    for (const auto& c : draws.calls) fixed.push_back({c.dst_x, c.dst_y, tile_of(c)});
    draws.calls.clear();
    map->draw_pixels(x, y, 0, 0);
    std::vector<std::vector<int>> pixels;
    for (const auto& c : draws.calls) pixels.push_back({c.dst_x, c.dst_y, tile_of(c)});
    EXPECT_EQ(pixels, fixed) << x << "," << y;
  }
}

// Bit 1 of select takes the layers below upper_start and bit 2 those from it on; neither or both
// take all four. An upper_start of 9 counts as 4, which leaves nothing for select 2. Select 5 is
// bit 1 plus an effect bit, so it still draws two layers.
TEST_F(TileMapTest, SelectChoosesLayersByUpperStartAndAddsEffects) {
  const struct {
    int upper_start, select;
    std::size_t layers;
  } cases[] = {{0, 1, 0}, {0, 2, 4}, {4, 1, 4}, {4, 2, 0}, {9, 1, 4}, {9, 2, 0}, {2, 1, 2}, {2, 2, 2}, {2, 0, 4}, {2, 3, 4}, {2, 5, 2}};
  for (const auto& c : cases) {
    // The name carries upper_start because a map is kept by name. Cases with the same start have
    // the same cell, so sharing the map between them does no harm.
    const std::string name = "layers" + std::to_string(c.upper_start);
    const auto map = map_of(name, {"x"}, {{'x', cell_of({0, 1, 2, 3}, 0, c.upper_start)}});
    draws.calls.clear();
    map->draw(0, 0, 0, c.select);
    // The one-cell map fills the 300 places of the view, so the count is 300 per layer.
    ASSERT_EQ(draws.calls.size(), c.layers * 300) << c.upper_start << " " << c.select;
    // With no layers there is no call to index below.
    if (c.layers == 0) continue;
    const int first = (c.select == 2) ? std::min(c.upper_start, 4) : 0;
    // The layers of one place are drawn directly after each other, lowest first, so the first
    // calls belong to the top left place.
    for (std::size_t l = 0; l < c.layers; ++l) EXPECT_EQ(tile_of(draws.calls[l]), first + static_cast<int>(l));
  }
  const auto map = map_of("effects", {"x"}, {{'x', cell_of({0, -1, -1, -1})}});
  // Select 4 gives the colours of tile flag 0x10 and 8 those of 0x20. With both, the grey is
  // halved from ff to 7f.
  const struct {
    int select;
    quorvellis::color multiply, grey;
  } effects[] = {{4, 0, 0xffffff}, {8, 0x7f7f7f, 0}, {12, 0, 0x7f7f7f}, {0, 0xffffff, 0}};
  for (const auto& e : effects) {
    draws.calls.clear();
    map->draw(0, 0, 0, e.select);
    ASSERT_FALSE(draws.calls.empty());
    EXPECT_EQ(draws.calls[0].multiply, e.multiply) << e.select;
    EXPECT_EQ(draws.calls[0].grey, e.grey) << e.select;
  }
}

// The whole name has to match: rain_layers, one letter longer, is drawn at full alpha. 64 is also
// what tile flag 0x200 gives at full alpha.
TEST_F(TileMapTest, RainLayersAreTranslucent) {
  for (const auto& [name, alpha] : {std::pair<std::string, int>{"rain_layer", 64}, {"inv_rain_layer", 64}, {"rain_layers", 255}}) {
    const auto map = map_of(name, {"x"}, {{'x', cell_of({0, -1, -1, -1})}});
    draws.calls.clear();
    map->draw(0, 0, 0, 0);
    ASSERT_FALSE(draws.calls.empty());
    EXPECT_EQ(draws.calls[0].alpha, alpha) << name;
  }
}

// A cell counts as blank by its first layer, so '.' is replaced although its second layer has tile
// 3. The whole cell comes over, with code, shape and flags: (1, 0) takes 'b' and reads 0x40 and
// 0x41. The first map's file must exist before the second is loaded, since the merge happens
// during loading.
TEST_F(TileMapTest, BlankCellsOfTheSecondMapComeFromTheFirst) {
  map_of("map000101", {"ab", "ba", "bb"}, {{'a', cell_of({0, -1, -1, -1}, 0x30)}, {'b', cell_of({1, -1, -1, -1}, 0x40)}});
  const auto merged = map_of("map000102", {"n.", ".n"}, {{'n', cell_of({2, -1, -1, -1}, 0x50)}, {'.', cell_of({-1, 3, -1, -1}, 0x60)}});
  EXPECT_EQ(merged->code_at(0, 0), 0x50);
  EXPECT_EQ(merged->code_at(1, 0), 0x40);
  EXPECT_EQ(merged->shape_at(1, 0), 0x41);
  EXPECT_EQ(merged->flags_at(0, 1), 0x42);
  // The legend's tile 1 reads back as 2, because cells hold tile numbers one higher than the
  // legend.
  EXPECT_EQ(merged->cell_at(1, 0)->tiles[0], 2);
  EXPECT_EQ(merged->code_at(1, 1), 0x50);
  EXPECT_EQ(merged->height(), 2) << "the merge stops at the smaller map";
}

// Tiles 0 pixels wide give no step across the view, so draw has to return before it divides by the
// width or loops on it.
TEST_F(TileMapTest, ZeroSizedTilesDrawNothing) {
  files.put_tileset("flat_tiles", tile_set_file(0, 32).bytes());
  files.put_map("flat", tile_map_file("flat_tiles", {"x"}, {{'x', cell_of({0, -1, -1, -1})}}));
  const auto map = get_tilemap("flat");
  EXPECT_EQ(map->pixel_width(), 0);
  map->draw(-5, 7, 0, 0);
  EXPECT_TRUE(draws.calls.empty());
}

TEST_F(TileMapTest, DamagedFilesLoadEmptyOrDrawSafely) {
  const std::string bytes = tile_map_file("map_tiles", {"ab", "ba"}, {{'a', cell_of({0, 7, -1, -1}, 3, 1)},
                                                                      {'b', cell_of({1, -1, 2, -1}, 5, 2)}}).bytes();
  get_tileset("map_tiles");
  // Each shorter prefix, from no bytes to one byte missing, must be recognised as cut off and
  // leave nothing half loaded: no size and no tile set.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    corvane::testing::log_capture log;
    const TileMap map("cut", bytes.substr(0, cut));
    EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Truncated map file 'maps/cut.vantrel_map'."}) << cut;
    EXPECT_EQ(map.width(), 0);
    EXPECT_EQ(map.tileset(), nullptr);
  }
  std::string negative = bytes;
  // The 9 is the length of the name map_tiles, and + 3 reaches the top byte of the little-endian
  // number after it. 0x80 there sets the sign bit, and a negative size must load as an empty map.
  negative[4 + 4 + 9 + 3] = '\x80';
  EXPECT_EQ(TileMap("negative", negative).width(), 0);
  // A fixed seed makes mt19937 produce the same numbers on each run, so a failing round can be
  // repeated.
  std::mt19937 random(1215);
  for (int round = 0; round < 200; ++round) {
    std::string damaged = bytes;
    // Flips one bit of one byte. The map may then load or come out empty; what counts is that
    // drawing it does not throw.
    damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
    const TileMap map("flipped", damaged);
    draws.calls.clear();
    // A flipped tile number beyond the set draws nothing.
    for (const int select : {0, 1, 2}) EXPECT_NO_THROW(map.draw(-300, 77, round, select)) << round;
  }
}

// Zero columns need no cell bytes, so such a file is complete however large its height and passes
// the check for cut-off files. The size itself has to be refused, with both numbers in the
// message, before anything loops over the rows.
TEST_F(TileMapTest, MapsWithoutCellsAreRefusedWithTheirSize) {
  struct size_case {
    std::int32_t width, height;
    const char* logged;
  };
  for (const size_case& c : std::vector<size_case>{
           {0, 2147483647, "Map file 'maps/flat.vantrel_map' has no cells (0 x 2147483647)."},
           {2147483647, 0, "Map file 'maps/flat.vantrel_map' has no cells (2147483647 x 0)."},
           {0, 0, "Map file 'maps/flat.vantrel_map' has no cells (0 x 0)."},
           {0, 3, "Map file 'maps/flat.vantrel_map' has no cells (0 x 3)."},
       }) {
    corvane::testing::log_capture log;
    // 31 bytes for the first: the shape that once made a level walk 2^31
    // empty rows.
    const std::string bytes = testing::cell_less_map("map_tiles_set_x", c.width, c.height);
    const TileMap map("flat", bytes);
    EXPECT_EQ(log.texts(log_error), std::vector<std::string>{c.logged});
    EXPECT_EQ(map.width(), 0) << c.logged;
    EXPECT_EQ(map.height(), 0) << c.logged;
    EXPECT_EQ(map.tileset(), nullptr) << c.logged;
    EXPECT_EQ(map.code_at(0, 0), 0) << c.logged;
  }
  // The 15 letters of the set's name plus 16 other bytes make 31.
  EXPECT_EQ(testing::cell_less_map("map_tiles_set_x", 0, 2147483647).size(), 31u);
}

// Tiles 8 and 300 come up many times in a view and again in three frames, yet each is logged once.
// A bad layer is skipped by itself: the second layer of 'b' is valid.
TEST_F(TileMapTest, TilesPastTheSetDrawNothingAndAreLoggedOncePerNumber) {
  // The set has tiles 0 to 7.
  const auto map = map_of("past_set", {"ab", "ca"}, {{'a', cell_of({0, -1, -1, -1})},
                                                     {'b', cell_of({8, 1, -1, -1})},
                                                     {'c', cell_of({-1, 300, -1, -1})}});
  // Starts after the map is loaded, so it records just what drawing logs.
  corvane::testing::log_capture log;
  for (int frame = 0; frame < 3; ++frame) {
    draws.calls.clear();
    ASSERT_NO_THROW(map->draw(0, 0, frame, 0));
    ASSERT_FALSE(draws.calls.empty());
    for (const bitmap_region_call& call : draws.calls) EXPECT_LT(tile_of(call), 8);
  }
  EXPECT_EQ(log.texts(log_error), (std::vector<std::string>{"Attempted to access out-of-bounds tile: map_tiles:8",
                                                            "Attempted to access out-of-bounds tile: map_tiles:300"}));
  // The set's own look-up still reports every request and throws.
  EXPECT_THROW(map->tileset()->tile(8), std::out_of_range);
}

// The files exist where the refused names would lead, so a path that was followed would load
// something and show up here. A refused map name gives one message and no further one about a file
// that cannot be found.
TEST_F(TileMapTest, NamesThatAreNoPlainNamesReadNoFile) {
  // A map and a set the refused names would reach.
  files.folder.put("escaped_map.vantrel_map",
                   tile_map_file("map_tiles", {"a"}, {{'a', cell_of({0, -1, -1, -1})}}).bytes());
  files.folder.put("escaped_tiles.vantrel_tileset", numbered_set(2).bytes());
  files.put_map("names_escaped_set", tile_map_file("../escaped_tiles", {"a"}, {{'a', cell_of({0, -1, -1, -1})}}));
  for (const char* name : {"../escaped_map", "sub/map", "sub\\map", "..", ""}) {
    corvane::testing::log_capture log;
    const auto map = get_tilemap(name);
    EXPECT_EQ(log.texts(log_error), std::vector<std::string>{refused_name_message("Tile map", name) + "."});
    EXPECT_EQ(map->width(), 0) << name;
  }
  sdl_guard sdl;
  corvane::testing::log_capture log;
  const auto map = get_tilemap("names_escaped_set");
  EXPECT_EQ(log.texts(log_error),
            std::vector<std::string>{refused_name_message("Tile set", "../escaped_tiles") + "."});
  // A refused set name still leaves the map with a set, but one without tile slots, so draw runs
  // and finds no tile.
  ASSERT_NE(map->tileset(), nullptr);
  EXPECT_EQ(map->tileset()->tile_slots(), 0);
  map->draw(0, 0, 0, 0);
  EXPECT_TRUE(draws.calls.empty());
}

TEST(TileCacheShutdown, TheHookEmptiesBothCaches) {
  testing::tile_content files;
  files.put_tileset("hooked_tiles", numbered_set(1));
  files.put_map("hooked", tile_map_file("hooked_tiles", {"x"}, {{'x', cell_of({0, -1, -1, -1})}}));
  // Weak pointers watch both objects without keeping them alive. They are declared outside the
  // guard's scope so they can be checked after its end.
  boost::weak_ptr<TileMap> map;
  boost::weak_ptr<TileSet> set;
  {
    sdl_guard sdl;
    // The shared pointer returned here is gone at the end of the statement, so what keeps the map
    // alive afterwards is the cache.
    map = get_tilemap("hooked");
    set = get_tileset("hooked_tiles");
    EXPECT_FALSE(map.expired());
    EXPECT_FALSE(set.expired());
  }
  EXPECT_TRUE(map.expired());
  EXPECT_TRUE(set.expired());
}

}  // namespace
}  // namespace corvane::vantrel
