// An area file as the game reads it: the area's statements, then every room
// built into its level. A real map "fuzz_room" (with door codes) and a
// second area "fuzz_other" to import are mounted once; the input is the
// area "fuzz_area". Scripts are compiled, never run.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/area.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

const corvane::testing::temp_folder& folder() {
  static const corvane::testing::temp_folder f;
  return f;
}

void mount_content() {
  content::tile_set_file set(32, 32);
  set.add_tile(0, {static_cast<std::uint16_t>(set.add_filled_picture(0x00336699))});
  folder().put("tilesets/fuzz_room_tiles.vantrel_tileset", set.bytes());
  content::map_cell_legend door, ground;
  door.code = 0x13;
  ground.tiles[0] = 0;
  folder().put("maps/fuzz_room.vantrel_map",
               content::tile_map_file("fuzz_room_tiles", {"..d", "ggg"}, {{'.', {}}, {'d', door}, {'g', ground}}).bytes());
  folder().put("areas/fuzz_other.txt", "on map_code 40:\n    $v = 1\nroom r:\n    layer fuzz_room primary\n");
  resource_archive.add_directory(folder().path().string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool mounted = (mount_content(), true);
  (void)mounted;
  folder().put("areas/fuzz_area.txt", fuzzing::input_bytes(data, size));
  fuzzing::expect_refusal_or_success([&] {
    const boost::shared_ptr<game_area> area = get_area("fuzz_area");
    // Named, not a structured binding: clang 14 cannot capture those.
    for (const auto& entry : area->rooms) {
      const std::string& room = entry.first;
      const auto& range = entry.second;
      fuzzing::check(range.position <= range.last, "a room range runs backwards");
      fuzzing::expect_refusal_or_success([&] {
        const boost::shared_ptr<Level> level = find_level("fuzz_area/" + room);
        fuzzing::check(level && level->map, "a level without its playfield");
        for (const Level::door& d : level->doors)
          fuzzing::check(d.tile_x == -1 || (d.tile_x >= 0 && d.tile_x < level->map->width()), "a door off the map");
      });
    }
  });
  clear_area_caches();
  return 0;
}
