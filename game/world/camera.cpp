// The view following the player, and the world streaming in around it: map
// codes are applied as their cells come within 320 / 240 pixels of the
// view and forgotten once they leave the active area, so what they made
// comes back when the view returns.
#include <algorithm>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel::game {

namespace {

// The player stays between `low` and `high` pixels from the view's edge;
// the view stays inside the level.
int follow(int view, int player, int low, int high, int level_size, int screen_size) {
  const int offset = wrapping_subtract(player, view);
  if (offset > high)
    view = wrapping_subtract(player, high);
  else if (offset < low)
    view = wrapping_subtract(player, low);
  return std::clamp(view, 0, std::max(0, level_size - screen_size));
}

void apply_new_map_codes(const tile_rect& scan) {
  state& s = current();
  const TileMap& map = *level_map();
  const boost::shared_ptr<Level> level = current_level();
  for (int y = scan.y0; y < scan.y1; ++y)
    for (int x = scan.x0; x < scan.x1; ++x) {
      if (!s.spawn_rect.empty() && s.spawn_rect.contains(x, y)) continue;
      if (map.code_at(x, y) <= 15 || s.spawned_tiles.count({x, y}) != 0) continue;
      if (level) level->apply_map_code(x, y);
      s.spawned_tiles.insert({x, y});
    }
}

}  // namespace

void fix_view() {
  state& s = current();
  const TileMap* map = level_map();
  if (map == nullptr) return;
  if (const object_ptr p = player()) {
    const auto& e = static_cast<const entity&>(*p);
    s.view_x = follow(s.view_x, e.pixel_x(), 240, 400, map->pixel_width(), 640);
    s.view_y = follow(s.view_y, e.pixel_y(), 120, 360, map->pixel_height(), 480);
  }
  const tile_rect scan = view_tile_rect(320, 240);
  if (scan.empty() || scan == s.spawn_rect) return;
  apply_new_map_codes(scan);
  s.spawn_rect = scan;
  s.active_area = view_tile_rect(640, 480);
  std::erase_if(s.spawned_tiles, [&](const std::pair<int, int>& t) { return !s.active_area.contains(t.first, t.second); });
}

}  // namespace corvane::vantrel::game
