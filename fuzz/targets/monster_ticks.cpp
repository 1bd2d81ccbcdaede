// A mod's monster type run for many ticks as the running game runs it. The
// input is "monsters/fuzz_walker.txt"; four of them are made on the floor of
// a walled room (20 x 12 cells of 32 pixels, with a ledge) through the game's
// own creation, with every actor class linked in and no heroine, and the
// room is ticked, every tenth tick drawn. Each tick's scripts share the
// tick's steps, here fewer than the game's and with a lower object budget,
// so that a script that loops or creates for ever costs an input little
// time; whatever the scripts do must end in their errors, with the room
// held within its budget.
// fuzz-options: -max_len=4096
#include "fuzz/support/fuzz_support.hpp"
#include "fuzz/support/headless_game.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/monster_desc.hpp"
#include "game/script/run_budget.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"
#include "support/tile_content.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace {

using namespace corvane;
using namespace corvane::vantrel;

constexpr int ticks_played = 60;
constexpr int drawn_every = 10;
constexpr long long steps_per_tick = 20000;
constexpr std::size_t object_budget = 256;
constexpr int monsters_made = 4;

// The room, its tiles and the area, written on the first input; the type
// is written over for each.
const vantrel::testing::tile_content& room_files() {
  static const vantrel::testing::tile_content files;
  static const bool written = [] {
    content::tile_set_file set(32, 32);
    set.add_tile(1, {static_cast<std::uint16_t>(set.add_filled_picture(0x00405060u))});
    files.put_tileset("fuzz_monster_tiles", set);
    std::vector<std::string> rows(12, "#..................#");
    rows.front() = rows.back() = std::string(20, '#');
    rows[8] = "#.......#####......#";
    std::map<char, content::map_cell_legend> legend;
    legend['.'] = {};
    legend['#'].tiles[0] = 1;
    legend['#'].shape = 0x0f;
    files.put_map("fuzz_monster_map", content::tile_map_file("fuzz_monster_tiles", rows, legend));
    files.folder.put("areas/fuzz_monsters.txt", "room r:\n    layer fuzz_monster_map primary\n");
    return true;
  }();
  (void)written;
  return files;
}

void play_monsters() {
  game::enter_level("fuzz_monsters/r", 0);
  for (int i = 0; i < monsters_made; ++i)
    fuzzing::expect_refusal_or_success([&] {
      const script_tick scripts(tick_kind::step, steps_per_tick);
      game::add_object(create_monster(96 + 128 * i, 240, "fuzz_walker", value(1)));
    });
  for (int tick = 1; tick <= ticks_played; ++tick) {
    fuzzing::expect_refusal_or_success([] {
      const script_tick scripts(tick_kind::step, steps_per_tick);
      game::tick();
    });
    fuzzing::check(game::object_list().size() <= object_budget, "a room past its object budget");
    if (tick % drawn_every == 0)
      fuzzing::expect_refusal_or_success([] {
        const script_tick scripts(tick_kind::drawing, steps_per_tick);
        game::draw(0);
      });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::start_headless_game();
  room_files().folder.put("monsters/fuzz_walker.txt", fuzzing::input_bytes(data, size));
  game::seams::object_budget = object_budget;
  game::current().auto_save_allowed = false;
  fuzzing::expect_refusal_or_success(play_monsters);
  fuzzing::empty_world();
  seams::forget_monster_types();
  game::seams::object_budget = game::max_live_objects;
  return 0;
}
