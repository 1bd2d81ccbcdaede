// A dying creature's box covered with particles where its sprite shows.
#include "game/ui/tile_set.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/creature.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

// For an opacity of 0 to 255 this bit is set from 128 up, so fainter pixels count as empty.
constexpr int opaque_bit = 0x80;

int random_below(unsigned n) { return static_cast<int>(game::random(n)); }

}  // namespace

bool creature::sprite_opaque_at(int px, int py) const { return opaque_at(appearance(), px, py); }

bool creature::opaque_at(const std::vector<sprite_layer>& layers, int px, int py) const {
  int lx = px - (pixel_x() - hot_spot_x());
  const int ly = py - (pixel_y() - hot_spot_y());
  // Mirrors the column inside the collision box: with a width of 32, column 0 becomes 31.
  if (!facing_right()) lx = width() - lx - 1;
  for (const sprite_layer& layer : layers) {
    const Tile* tile = layer.tile.tile();
    if (tile == nullptr) continue;
    int tx = lx - layer.x_offset, ty = ly - layer.y_offset;
    // The tile's own mirroring is undone after the layer offset is removed, because it flips about
    // the tile and not about the box.
    if (layer.tile.flags & tile_mirror_y) ty = tile->set().tile_height() - 1 - ty;
    if (layer.tile.flags & tile_mirror_x) tx = tile->set().tile_width() - 1 - tx;
    if (tile->opacity_at(tx, ty, static_cast<unsigned>(layer.frame)) & opaque_bit) return true;
  }
  return false;
}

// Four samples stand for the whole cell, so a hole between the corners goes unnoticed.
bool creature::cell_solid(const std::vector<sprite_layer>& layers, int x, int y, int size) const {
  const int far = size - 1;
  return opaque_at(layers, x, y) && opaque_at(layers, x + far, y) && opaque_at(layers, x, y + far) &&
         opaque_at(layers, x + far, y + far);
}

void creature::spawn_piece(const std::string& type, int px, int py, int factor) {
  // dx's random first.
  const int dx = factor * (px - pixel_x()) + random_below(32) - 16;
  // A pixel 10 below the position with factor 2 gives 20 plus -16 to 15, thus 4 to 35. Factor 0
  // leaves only the random drift.
  const int dy = factor * (py - pixel_y()) + random_below(32) - 16;
  game::add_object(actors().create_particle(type, px, py, dx, dy, object_ptr(this)));
}

void creature::split_into_pieces(const std::string& small_type, const std::string& other_type, int factor) {
  // Fetched once and passed down, since appearance() returns a new vector on each call and every
  // cell needs several lookups.
  const std::vector<sprite_layer> layers = appearance();
  const int left = pixel_x() - hot_spot_x(), top = pixel_y() - hot_spot_y();
  const int right = left + width(), bottom = top + height();
  // A piece somewhere in the cell at (x, y); the row's offset is drawn first.
  auto piece_in = [&](const std::string& type, int x, int y, int size) {
    const int oy = random_below(static_cast<unsigned>(size));
    const int ox = random_below(static_cast<unsigned>(size));
    spawn_piece(type, x + ox, y + oy, factor);
  };
  // Cells start at the box's top-left corner and may overhang the far edges: a width of 20 gives
  // columns at 0 and 16.
  for (int y = top; y < bottom; y += 16) {
    for (int x = left; x < right; x += 16) {
      if (cell_solid(layers, x, y, 16)) {
        piece_in(other_type, x, y, 16);
        // The quarters are skipped, or the same area would be covered twice.
        continue;
      }
      for (int quarter = 0; quarter < 4; ++quarter) {
        // Bit 0 of the index selects the column and bit 1 the row, so quarter 2 lies at (0, 8) and
        // quarter 3 at (8, 8).
        const int qx = x + 8 * (quarter & 1), qy = y + 8 * (quarter >> 1);
        if (cell_solid(layers, qx, qy, 8)) {
          // small_type is used for the 8-pixel cells alone; the 16- and 4-pixel ones both take
          // other_type.
          piece_in(small_type, qx, qy, 8);
          continue;
        }
        for (int cell = 0; cell < 4; ++cell) {
          const int cx = qx + 4 * (cell & 1), cy = qy + 4 * (cell >> 1);
          if (cell_solid(layers, cx, cy, 4)) piece_in(other_type, cx, cy, 4);
        }
      }
    }
  }
}

}  // namespace corvane::vantrel
