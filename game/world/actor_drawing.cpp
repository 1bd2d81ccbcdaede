#include "game/world/actor_drawing.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel::game {

namespace {

constexpr int cell_shift = 13;  // 32 pixels of 256 units
constexpr int cell_units = 1 << cell_shift;
constexpr int water_flag = 0x01;

std::uint8_t level_flags() {
  const boost::shared_ptr<Level> level = current_level();
  return level ? level->flags : 0;
}

// Calls draw at (x, y) and at the copies the level's wrapping asks for.
template <typename Draw>
void draw_wrapped(int x, int y, Draw draw) {
  draw(x, y);
  const std::uint8_t flags = level_flags();
  const bool across = flags & Level::wraps_horizontally, down = flags & Level::wraps_vertically;
  if (!across && !down) return;
  const TileMap* map = level_map();
  const int w = map ? wrapping_multiply(map->pixel_width(), 256) : 0;
  const int h = map ? wrapping_multiply(map->pixel_height(), 256) : 0;
  if (across) draw(wrapping_subtract(x, w), y);
  if (down) draw(x, wrapping_subtract(y, h));
  if (across && down) draw(wrapping_subtract(x, w), wrapping_subtract(y, h));
}

}  // namespace

int water_line(int x, int y_top, int y_bottom) {
  if (level_flags() & Level::overland) return y_bottom;
  const TileMap* map = level_map();
  if (map == nullptr) return y_bottom;
  const int column = x >> cell_shift;
  // Rows outside the map hold no water, so only the map's rows are looked
  // at: a vast span costs no more than the map is tall.
  const int first = std::max(y_top >> cell_shift, 0);
  const int last = std::min(wrapping_subtract(y_bottom, 1) >> cell_shift, map->height() - 1);
  for (int row = first; row <= last; ++row) {
    if (map->flags_at(column, row) & water_flag) {
      const std::int64_t top = std::int64_t{row} * cell_units;
      return static_cast<int>(std::max<std::int64_t>(y_top, std::min<std::int64_t>(top, y_bottom)));
    }
  }
  return y_bottom;
}

void draw_tile_wrapped(const tile_ref& tile, int x, int y, int time, int flags, const stretched_part& part, int alpha) {
  draw_wrapped(x, y, [&](int at_x, int at_y) {
    tile.draw_stretched(at_x, at_y, part.width, part.height, time, flags, part.src_x, part.src_y, part.src_width,
                        part.src_height, alpha);
  });
}

void fill_rect_wrapped(int x, int y, int width, int height, quorvellis::color c) {
  draw_wrapped(x, y, [&](int at_x, int at_y) { fill_rect_fixed(at_x, at_y, width, height, c); });
}

namespace {

// The tile's whole size as drawn: its set's tile size, 32 pixels more each
// way for the glow (colour mode 6), width and height exchanged for a
// quarter turn; 1/256 pixel. Nothing for a missing tile.
std::optional<std::pair<int, int>> whole_tile_size(const tile_ref& tile, int flags) {
  const Tile* t = tile.tile();
  if (t == nullptr) return std::nullopt;
  int width = t->set().tile_width(), height = t->set().tile_height();
  if ((flags & tile_color_mode_mask) == tile_glow_mode) {
    width += tile_glow_margin;
    height += tile_glow_margin;
  }
  if (flags & tile_transpose) std::swap(width, height);
  return std::pair{width * 256, height * 256};
}

}  // namespace

void draw_tile_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags, int width,
                        int height, int alpha) {
  const std::optional<std::pair<int, int>> whole = whole_tile_size(tile, flags);
  if (!whole || width <= 0 || height <= 0) return;
  const auto [tile_width, tile_height] = *whole;
  const int line = water_line(x + width / 2, y, y + height);
  const int above = line - y;
  const int sx = x - view.view_x, sy = y - view.view_y;
  if (above <= 0) {
    draw_tile_wrapped(tile, sx, sy, time, flags | tile_underwater, {0, 0, tile_width, tile_height, width, height},
                      alpha);
  } else if (above >= height) {
    draw_tile_wrapped(tile, sx, sy, time, flags, {0, 0, tile_width, tile_height, width, height}, alpha);
  } else {
    // The tile's rows split where the drawn rows do: the same share of
    // them lies above the line.
    const int tile_above = static_cast<int>(std::int64_t{tile_height} * above / height);
    draw_tile_wrapped(tile, sx, sy, time, flags, {0, 0, tile_width, tile_above, width, above}, alpha);
    draw_tile_wrapped(tile, sx, line - view.view_y, time, flags | tile_underwater,
                      {0, tile_above, tile_width, tile_height - tile_above, width, height - above}, alpha);
  }
}

void draw_tile_ref_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags,
                            int alpha) {
  if (const std::optional<std::pair<int, int>> whole = whole_tile_size(tile, flags))
    draw_tile_in_water(view, tile, x, y, time, flags, whole->first, whole->second, alpha);
}

void fill_rect_in_water(const frame_view& view, int x, int y, int width, int height, quorvellis::color c) {
  if (width <= 0 || height <= 0) return;
  const int line = water_line(x + (width >> 1), y, y + height);
  const int above = line - y;
  const int sx = x - view.view_x, sy = y - view.view_y;
  if (above <= 0) {
    fill_rect_wrapped(sx, sy, width, height, underwater_color(c));
  } else if (above >= height) {
    fill_rect_wrapped(sx, sy, width, height, c);
  } else {
    fill_rect_wrapped(sx, sy, width, above, c);
    fill_rect_wrapped(sx, line - view.view_y, width, height - above, underwater_color(c));
  }
}

}  // namespace corvane::vantrel::game
