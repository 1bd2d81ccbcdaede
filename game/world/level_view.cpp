// What the world reads of the current level's playfield.
#include <algorithm>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/ui/tile_map.hpp"

namespace corvane::vantrel {

namespace {

constexpr int tile_pixels = 32;
constexpr unsigned water_flag = 0x01;
constexpr unsigned burning_flag = 0x10;

// The cell flags of the current level's map; 0 outside it or without one.
unsigned cell_flags(int column, int row) {
  const TileMap* map = game::level_map();
  return map ? static_cast<unsigned>(map->flags_at(column, row)) : 0;
}

}  // namespace

bool entity::in_water() const { return (cell_flags(tile_x(), tile_y()) & water_flag) != 0; }

bool entity::on_fire_tile() const {
  // The row holding the entity's last line of pixels: pixel_y 100, hot spot 20 and height 48 give
  // 127 / 32 = 3. Without the - 1 it would be row 4, the cell underneath.
  const int bottom_row = (pixel_y() - hot_spot_y() + height() - 1) / tile_pixels;
  return (cell_flags(tile_x(), bottom_row) & burning_flag) != 0;
}

game::tile_rect game::view_tile_rect(int mx, int my) {
  const state& s = current();
  const TileMap* map = level_map();
  const int columns = map ? map->width() : 0, rows = map ? map->height() : 0;
  tile_rect r;
  // The margins widen the 640 x 480 view before it is cut to the map: view_x 100 and mx 64 give 36
  // / 32 = 1 for x0 and 804 / 32 = 25 for x1. Without a map x1 and y1 are at most 0.
  r.x0 = std::max(0, floored_divide(s.view_x - mx, tile_pixels));
  r.y0 = std::max(0, floored_divide(s.view_y - my, tile_pixels));
  r.x1 = std::min(columns, floored_divide(s.view_x + 640 + mx, tile_pixels));
  r.y1 = std::min(rows, floored_divide(s.view_y + 480 + my, tile_pixels));
  return r;
}

}  // namespace corvane::vantrel
