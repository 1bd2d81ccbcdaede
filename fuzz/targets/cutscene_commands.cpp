// A cutscene as the game plays it: the line commands parsed and run tick by
// tick over the headless game, drawn every few ticks. Mounted once: the
// actors' set "cs_sprites" (16 x 16, tiles 0-3) and the level
// "fuzz_scene/r" for "level". A story box is skipped as it opens, which
// ends the scene; a scene runs at most 300 ticks.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "fuzz/support/headless_game.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/area.hpp"
#include "game/world/cutscene_interaction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "support/tile_content.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

constexpr int tick_limit = 300;
constexpr int ticks_per_frame = 8;

void mount_scene_content() {
  static const vantrel::testing::tile_content files;
  content::tile_set_file sprites(16, 16);
  for (int tile = 0; tile < 4; ++tile)
    sprites.add_tile(tile, {static_cast<std::uint16_t>(sprites.add_filled_picture(0x00204080u * (tile + 1)))});
  files.put_tileset("cs_sprites", sprites);
  content::map_cell_legend ground, door;
  ground.tiles[0] = 1;
  door.code = 0x13;
  files.put_map("fuzz_scene_map",
                content::tile_map_file("cs_sprites", {"....", ".d..", "gggg"}, {{'.', {}}, {'d', door}, {'g', ground}}));
  files.folder.put("areas/fuzz_scene.txt", "room r:\n    layer fuzz_scene_map primary\n    door 3 fuzz_scene/r 0 pic 1\n");
}

// As play_cutscene leaves the world after a scene, and the speech with it.
void empty_world() {
  game::clear_objects();
  game::set_current_level(nullptr);
  game::current().speech_bubbles.clear();
  game::close_all_doors();
  game::set_view(0, 0);
  stop_music();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::start_headless_game();
  static const bool mounted = (mount_scene_content(), true);
  (void)mounted;
  const std::string text = fuzzing::input_bytes(data, size);
  fuzzing::expect_refusal_or_success([&] {
    CutsceneInteraction scene(text, false);
    for (int tick = 1; tick <= tick_limit; ++tick) {
      if (scene.step() != 0) break;
      if (tick % ticks_per_frame == 0) scene.draw(128);
    }
  });
  empty_world();
  return 0;
}
