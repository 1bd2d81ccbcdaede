// A level built from a map and an area as the game enters it, then played
// headless for a few ticks (doors, map codes around the view, the area's
// scripts) and drawn. The input is the map's length (two bytes, low
// first), the map "fuzz_level_map" and then the area "fuzz_level". The tile
// set "fuzz_level_tiles" (32 x 32, tiles 0-7) is mounted; the heroine is a
// plain 16 x 16 entity that stands still.
// fuzz-options: -max_len=16384
#include <algorithm>

#include "fuzz/support/fuzz_support.hpp"
#include "fuzz/support/headless_game.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/area.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/level.hpp"
#include "game/world/object_lists.hpp"
#include "support/tile_content.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

constexpr int ticks_per_room = 6;
constexpr std::size_t rooms_played = 4;

class standing_heroine : public entity {
 public:
  standing_heroine(int x, int y) : entity(x, y, -1) {}
  void draw_subpixel(const frame_view&, int, int) override {}
  int width() const override { return 16; }
  int height() const override { return 16; }
};

// Only the heroine; every other actor operation is refused as without actors.
class heroine_only : public actor_services {
 public:
  object_ptr make_player(int x, int y, int) override { return object_ptr(new standing_heroine(x, y)); }
  void spawn_shadow(const object_ptr&) override {}
  bool is_player(const object& obj) override { return dynamic_cast<const standing_heroine*>(&obj) != nullptr; }
};

const actor_services_registration registration([]() -> actor_services* { return new heroine_only; }, "actors");

// Mounted on the first input, with the tile set; the map and area are
// written over for each input.
const vantrel::testing::tile_content& level_files() {
  static const vantrel::testing::tile_content files;
  static const bool tiles_written = [] {
    content::tile_set_file set(32, 32);
    for (int tile = 0; tile < 8; ++tile)
      set.add_tile(tile, {static_cast<std::uint16_t>(set.add_filled_picture(0x00102030u * (tile + 1)))});
    files.put_tileset("fuzz_level_tiles", set);
    return true;
  }();
  (void)tiles_written;
  return files;
}

void play_room(const std::string& room) {
  game::state& s = game::current();
  s.life = s.max_life = 10;
  // A save of the fuzzed world would only cost time.
  s.auto_save_allowed = false;
  game::enter_level("fuzz_level/" + room, 0);
  const boost::shared_ptr<Level> level = game::current_level();
  fuzzing::check(level && level->map, "an entered level without its playfield");
  for (int tick = 0; tick < ticks_per_room; ++tick) game::tick();
  level->draw(game::current_frame_view(128));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::start_headless_game();
  if (size < 2) return 0;
  const std::size_t map_size = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  level_files().put_map("fuzz_level_map", fuzzing::input_bytes(data + 2, map_size));
  level_files().folder.put("areas/fuzz_level.txt", fuzzing::input_bytes(data + 2 + map_size, size - 2 - map_size));
  fuzzing::expect_refusal_or_success([&] {
    const boost::shared_ptr<game_area> area = get_area("fuzz_level");
    std::size_t played = 0;
    for (const auto& entry : area->rooms) {
      if (played++ == rooms_played) break;
      const std::string room = entry.first;
      fuzzing::expect_refusal_or_success([&] { play_room(room); });
    }
  });
  fuzzing::empty_world();
  return 0;
}
