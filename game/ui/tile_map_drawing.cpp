// The map over the 640 x 480 screen, repeated endlessly in both directions.
#include <cstdint>

#include "game/ui/fixed_pixels.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"

namespace corvane::vantrel {

namespace {

// The last screen positions (24.8) at which a row or a column still starts.
constexpr std::int64_t last_row_start = 0x1dfff;
constexpr std::int64_t last_column_start = 0x27fff;

// Where the view position v falls on a map of `count` cells of `cell`
// units: the cell (0 <= cell index < count) and the screen position of its
// near edge (in -cell < edge <= 0). The same as taking v modulo the map's
// extent first, without forming that product.
struct view_start {
  int index;
  std::int64_t screen;
};

view_start start_of(std::int64_t v, std::int64_t cell, int count) {
  std::int64_t whole = v / cell, rest = v % cell;
  if (rest < 0) {
    rest += cell;
    --whole;
  }
  std::int64_t index = whole % count;
  if (index < 0) index += count;
  return {static_cast<int>(index), -rest};
}

bool is_rain_layer(const std::string& name) { return name == "rain_layer" || name == "inv_rain_layer"; }

// The layers [first, end) of a cell that `select` draws.
struct layer_range {
  int first, end;
};

layer_range layers_of(const map_cell& c, int select) {
  const int upper = c.upper_start < map_layer_count ? c.upper_start : map_layer_count;
  if (select == map_select_lower) return {0, upper};
  if (select == map_select_upper) return {upper, map_layer_count};
  return {0, map_layer_count};
}

}  // namespace

void TileMap::draw(int x, int y, int frame, int select) const {
  if (!tileset_ || width_ == 0 || height_ == 0) return;
  const std::int64_t tw = std::int64_t{tileset_->tile_width()} * 256;
  const std::int64_t th = std::int64_t{tileset_->tile_height()} * 256;
  if (tw == 0 || th == 0) return;
  int flags = 0;
  if (select & map_select_mono) flags |= tile_mono;
  if (select & map_select_darkened) flags |= tile_darkened;
  select &= ~(map_select_mono | map_select_darkened);
  if (is_rain_layer(name_)) flags |= tile_translucent_a;
  const view_start rows = start_of(y, th, height_);
  const view_start columns = start_of(x, tw, width_);
  // The part drawn of every tile: the whole tile, as the set's sizes in 24.8
  // wrap for the draw forms.
  const int part_w = static_cast<int>(static_cast<std::uint32_t>(tw));
  const int part_h = static_cast<int>(static_cast<std::uint32_t>(th));
  int row = rows.index;
  for (std::int64_t sy = rows.screen; sy <= last_row_start; sy += th) {
    int column = columns.index;
    for (std::int64_t sx = columns.screen; sx <= last_column_start; sx += tw) {
      const map_cell& c = cell(column, row);
      const layer_range layers = layers_of(c, select);
      for (int layer = layers.first; layer < layers.end; ++layer) {
        const int v = c.tiles[layer];
        if (v == 0) continue;
        if (const Tile* t = tileset_->drawn_tile(v - 1))
          t->draw(static_cast<int>(sx), static_cast<int>(sy), frame, flags, 0, 0, part_w, part_h, 255);
      }
      column = column + 1 == width_ ? 0 : column + 1;
    }
    row = row + 1 == height_ ? 0 : row + 1;
  }
}

void TileMap::draw_pixels(int x, int y, int frame, int select) const {
  draw(wrapped_fixed(x), wrapped_fixed(y), frame, select);
}

}  // namespace corvane::vantrel
