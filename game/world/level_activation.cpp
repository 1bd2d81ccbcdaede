// Entering a level, the map codes of cells coming into view, and the step
// script of the overland player's cells.
#include <stdexcept>
#include <string>

#include <boost/lexical_cast.hpp>

#include "game/script/scripting_error.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/generic_execution_context.hpp"
#include "game/world/hud.hpp"
#include "game/world/map_codes.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

struct tile_size {
  int width, height;
};

tile_size tile_size_of(const TileMap& map) {
  const TileSet* set = map.tileset();
  return set ? tile_size{set->tile_width(), set->tile_height()} : tile_size{0, 0};
}

// "max_chapter" holds the highest chapter reached counted from 1, while the
// game variable "chapter" counts from 0.
void raise_max_chapter() {
  settings::section& general = settings::get_section("general");
  int reached = 0;
  try {
    reached = boost::lexical_cast<int>(settings::get(general, "max_chapter"));
  } catch (const boost::bad_lexical_cast&) {
    // Not a number: nothing reached yet.
  }
  const int chapter = wrapping_add(game::game_variable("chapter"), 1);
  if (chapter > reached) settings::set(general, "max_chapter", std::to_string(chapter));
}

}  // namespace

void Level::run(const code_block& code, int arg, const std::vector<value>& arguments) {
  GenericExecutionContext context(nullptr, arg);
  // A failing level script ends itself only, as a monster's event does: the
  // level is entered and the game goes on. Its failures are script errors,
  // built-ins' plain runtime errors and the range errors of a list index or
  // a missing argument; the program's own error kinds pass on.
  try {
    code.execute(context, arguments);
  } catch (const logged_refusal&) {
    // Logged once where it was raised.
  } catch (const std::runtime_error& failure) {
    error_log("Exception in level script: %s", failure.what());
  } catch (const std::out_of_range& failure) {
    error_log("Exception in level script: %s", failure.what());
  }
}

void Level::activate(int entry) const {
  game::show_overlay_text_if_new(area_name);
  if (on_entry.code) {
    run(on_entry, entry);
    raise_max_chapter();
  }
  const tile_size tile = tile_size_of(*map);
  // Wrapping: the overland position comes from script variables.
  auto centre_x = [&](int x) { return wrapping_add(wrapping_multiply(x, tile.width), 16); };
  auto centre_y = [&](int y) { return wrapping_add(wrapping_multiply(y, tile.height), 16); };
  const bool is_overland = (flags & overland) != 0;
  if (is_overland && (entry == 0 || entry == 1)) {
    int x = game::game_variable("overland_player_x");
    int y = game::game_variable("overland_player_y");
    int d = game::game_variable("overland_player_dir");
    if (entry == 1) {
      // Coming back: one cell on, facing the other way. The step is taken
      // of the direction's low three bits, whatever a script stored.
      d = direction::opposite(d);
      x = wrapping_add(x, direction::dx[d & 7]);
      y = wrapping_add(y, direction::dy[d & 7]);
    }
    game::place_overland_player(centre_x(x), centre_y(y), d, 0);
  } else {
    int spawns = 0;
    for (int y = 0; y < map->height(); ++y)
      for (int x = 0; x < map->width(); ++x) {
        const int code = map->code_at(x, y);
        if (is_overland) {
          if (code != (entry & 0xff)) continue;
          const int d = (entry >> 7) & 6;
          int sx = x, sy = y;
          if (entry & 0x400) {
            sx += direction::dx[d];
            sy += direction::dy[d];
          }
          if (spawns++) error_log("During level activation: multiple player spawns");
          game::place_overland_player(centre_x(sx), centre_y(sy), d, (entry >> 11) & 1);
        } else {
          // Only the entry codes 16 to 31 are spawns, never a monster's.
          if (entry < 0 || entry >= door_count || code != first_entry_code + entry) continue;
          if (spawns++) error_log("During level activation: multiple player spawns");
          game::spawn_player(centre_x(x), centre_y(y), doors[entry].entry_dir);
        }
      }
    if (spawns == 0) error_log("Level activation error: no player spawn");
  }
  game::current().level_map = map;
}

void Level::apply_map_code(int x, int y) const {
  const int code = map->code_at(x, y);
  if (code < first_entry_code) return;
  const int id = wrapping_multiply(wrapping_add(x, wrapping_multiply(y, 4096)), 8);
  if (game::level_flag(id)) return;
  const bool overland_level = flags & overland;
  if (hard_only_map_code(code, overland_level) && game::game_variable("difficulty") != 2) return;
  const int handler = map_code_handler(code, overland_level);
  if (handlers[handler].code) {
    const tile_size tile = tile_size_of(*map);
    run(handlers[handler], 0, {x * tile.width + tile.width / 2, y * tile.height + tile.height / 2, id});
  } else if (handler >= first_handled_code) {
    error_log("Unsupported map code: 0x%02x", handler);
  }
}

void Level::on_step(int x, int y) const {
  if (on_step_script.code) run(on_step_script, map->code_at(x, y));
}

}  // namespace corvane::vantrel
