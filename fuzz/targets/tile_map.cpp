// The tile map reader, then what the game does with a map: read its cells
// and draw the screen over it. A real set "fuzz_tiles" and a map
// "map000101" are mounted once, so maps naming that set draw through it and
// the map that takes blank cells from "map000101" merges them.
// fuzz-options: -max_len=8192
#include <climits>
#include <cstdint>

#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

constexpr int tile_size = 32;

// Four tiles: plain, animated with turned frames, glowing-friendly
// half-transparent, and one whose frame names a picture the set lacks.
content::tile_set_file mounted_set() {
  content::tile_set_file set(tile_size, tile_size);
  const int plain = set.add_filled_picture(0x00336699);
  const int faded = set.add_filled_picture(0x80102030);
  set.add_tile(0, {static_cast<std::uint16_t>(plain)});
  set.add_tile(1, {static_cast<std::uint16_t>(plain | 0x2000), static_cast<std::uint16_t>(faded | 0xc000), 0});
  set.add_tile(2, {static_cast<std::uint16_t>(faded)}, 3);
  set.add_tile(3, {0x1fff});
  return set;
}

// Mounted into resource_archive on the first input; removed at exit.
void mount_content() {
  static const corvane::testing::temp_folder folder;
  folder.put("tilesets/fuzz_tiles.vantrel_tileset", mounted_set().bytes());
  content::map_cell_legend ground;
  ground.tiles = {0, 1, content::no_tile, 2};
  ground.upper_start = 2;
  folder.put("maps/map000101.vantrel_map",
             content::tile_map_file("fuzz_tiles", {"gg", "gg"}, {{'g', ground}}).bytes());
  resource_archive.add_directory(folder.path().string());
}

void read_map(const std::string& name, const std::string& bytes) {
  const TileMap map(name, bytes);
  const int w = map.width(), h = map.height();
  fuzzing::check(w >= 0 && h >= 0, "negative map size");
  fuzzing::check((w == 0 || h == 0) == (map.cell_at(0, 0) == nullptr), "cells of an empty map");
  if (w > 0 && h > 0) fuzzing::check(map.cell_at(w - 1, h - 1) != nullptr, "a cell short");
  fuzzing::check(map.code_at(w, 0) == 0 && map.shape_at(-1, 0) == 0 && map.flags_at(0, h) == 0,
                 "a cell outside the map");
  if (map.tileset() && map.tileset()->name() == "fuzz_tiles")
    fuzzing::check(map.pixel_width() == static_cast<int>(std::min<std::int64_t>(std::int64_t{w} * tile_size, INT_MAX)),
                   "pixel width");
  // A map may name tiles past its set's slots: they draw nothing and are logged once.
  fuzzing::expect_refusal_or_success([&] { map.draw(-77 * 256, 1000 * 256 + 5, 1, 0); });
  fuzzing::expect_refusal_or_success([&] { map.draw_pixels(INT_MAX, INT_MIN, 2, map_select_lower | map_select_mono); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool mounted = (mount_content(), true);
  (void)mounted;
  const std::string bytes = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] { read_map("fuzz", bytes); });
  fuzzing::expect_refusal_or_success([&] { read_map("map000102", bytes); });
  // Every input may name another set: the caches start empty each time.
  clear_tilemap_cache();
  clear_tileset_cache();
  return 0;
}
