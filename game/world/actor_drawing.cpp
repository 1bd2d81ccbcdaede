#include "game/world/actor_drawing.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/game_state.hpp"
#include "game/world/world_range.hpp"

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

void draw_tile_wrapped(const tile_ref& tile, int x, int y, int time, int flags, int src_x, int src_y, int width,
                       int height, int alpha) {
  draw_wrapped(x, y, [&](int at_x, int at_y) {
    tile.draw_fixed(at_x, at_y, time, flags, src_x, src_y, width, height, alpha);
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

// A part of a tile (src_*) and the size it is stretched to.
struct stretched_part {
  int src_x, src_y, src_width, src_height, width, height;
};

void draw_stretched_wrapped(const tile_ref& tile, int x, int y, int time, int flags, const stretched_part& part,
                            int alpha) {
  draw_wrapped(x, y, [&](int at_x, int at_y) {
    tile.draw_stretched(at_x, at_y, part.width, part.height, time, flags, part.src_x, part.src_y, part.src_width,
                        part.src_height, alpha);
  });
}

// Splits the span [y, y + height) of a shape at level position (x, y) at
// the water line of its middle column and calls draw (screen_x, screen_y,
// first_row, rows, underwater) for the rows above the line, then for those
// below, each relative to the view; rows are in 1/256 pixel from the top.
template <typename Draw>
void split_at_water_line(const frame_view& view, int x, int y, int width, int height, Draw draw) {
  const int bottom = clamped_to_int(std::int64_t{y} + height);
  const int line = water_line(clamped_to_int(std::int64_t{x} + width / 2), y, bottom);
  const int above = line - y;
  const int sx = clamped_to_int(std::int64_t{x} - view.view_x), sy = clamped_to_int(std::int64_t{y} - view.view_y);
  if (above <= 0) {
    draw(sx, sy, 0, height, true);
  } else if (line >= bottom) {
    draw(sx, sy, 0, height, false);
  } else {
    draw(sx, sy, 0, above, false);
    draw(sx, clamped_to_int(std::int64_t{line} - view.view_y), above, height - above, true);
  }
}

int underwater_flags(int flags, bool underwater) { return underwater ? flags | tile_underwater : flags; }

}  // namespace

void draw_tile_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags, int src_x,
                        int src_y, int width, int height, int alpha) {
  split_at_water_line(view, x, y, width, height, [&](int sx, int sy, int first, int rows, bool underwater) {
    draw_tile_wrapped(tile, sx, sy, time, underwater_flags(flags, underwater), src_x, src_y + first, width, rows,
                      alpha);
  });
}

void draw_tile_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags, int width,
                        int height, int alpha) {
  const std::optional<std::pair<int, int>> whole = whole_tile_size(tile, flags);
  if (!whole || width <= 0 || height <= 0) return;
  const int tile_width = whole->first, tile_height = whole->second;
  // The tile's rows split where the drawn rows do: the same share of them
  // lies above the line.
  auto tile_row = [&](int row) {
    return static_cast<int>(std::int64_t{tile_height} * row / height);
  };
  split_at_water_line(view, x, y, width, height, [&](int sx, int sy, int first, int rows, bool underwater) {
    const int src_top = tile_row(first);
    draw_stretched_wrapped(tile, sx, sy, time, underwater_flags(flags, underwater),
                           {0, src_top, tile_width, tile_row(first + rows) - src_top, width, rows}, alpha);
  });
}

void draw_tile_ref_in_water(const frame_view& view, const tile_ref& tile, int x, int y, int time, int flags,
                            int alpha) {
  if (const std::optional<std::pair<int, int>> whole = whole_tile_size(tile, flags))
    draw_tile_in_water(view, tile, x, y, time, flags, 0, 0, whole->first, whole->second, alpha);
}

void fill_rect_in_water(const frame_view& view, int x, int y, int width, int height, quorvellis::color c) {
  if (width <= 0 || height <= 0) return;
  split_at_water_line(view, x, y, width, height, [&](int sx, int sy, int, int rows, bool underwater) {
    fill_rect_wrapped(sx, sy, width, rows, underwater ? underwater_color(c) : c);
  });
}

}  // namespace corvane::vantrel::game
