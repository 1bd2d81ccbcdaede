/*
 * Finds the directed edges in a region and passes them one at a time to a handler until it returns
 * true. The level's edges come first, then those of the map cells, then the sides of other
 * objects. Cells and objects yield whole edges, which may reach outside the region or lie beside
 * it, so the handler has to measure each edge itself.
 */
#include "game/world/tile_edges.hpp"

#include <algorithm>
#include <utility>

#include "game/ui/tile_map.hpp"
#include "game/world/direction.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_index.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/scratch_list.hpp"

namespace corvane::vantrel {

namespace {

long long floor_cell(long long v) { return v >> 8; }
long long ceil_cell(long long v) { return (v + cell_units - 1) >> 8; }

}  // namespace

// Solid edges run counterclockwise on the screen, which points their outward normal away from the
// solid part. A diagonal has length n too, since one step along it moves one unit on both axes:
// rising_floor goes from (x + 256, y) to (x, y + 256).
tile_edge cell_bit_edge(unsigned bit, int column, int row) {
  const long long x = static_cast<long long>(column) * cell_units, y = static_cast<long long>(row) * cell_units;
  constexpr long long n = cell_units;
  switch (bit) {
    case cell_edge::top: return {x + n, y, direction::left, n};
    case cell_edge::left: return {x, y, direction::down, n};
    case cell_edge::bottom: return {x, y + n, direction::right, n};
    case cell_edge::right: return {x + n, y + n, direction::up, n};
    case cell_edge::rising_floor: return {x + n, y, direction::down_left, n};
    case cell_edge::falling_floor: return {x + n, y + n, direction::up_left, n};
    case cell_edge::falling_ceiling: return {x, y, direction::down_right, n};
    default: return {x, y + n, direction::up_right, n};  // rising_ceiling
  }
}

collision_answers scan_asker::read(const entity& e) { return e.collision(); }

// Each call makes a new asker and so reads the object's answers afresh; several scans for one
// question can share an asker through the free function.
void entity::scan_edges(const scan_region& r, const edge_selection& selection, edge_handler handler) const {
  vantrel::scan_edges(scan_asker(*this), r, selection, handler);
}

void scan_edges(const scan_asker& asker, const scan_region& r, const edge_selection& selection,
                edge_handler handler) {
  // A box with cut 0 has no corner squares, so a diagonal probe from blocked arrives here empty
  // and finds nothing.
  if (r.empty()) return;
  const game::state& world = game::current();
  const TileMap* map = game::level_map();

  if (selection.level_edges != 0 && world.level && map && !asker.leaves_room()) {
    const unsigned wanted = selection.level_edges;
    const long long width = 8LL * map->pixel_width(), height = 8LL * map->pixel_height();
    if (!(world.level->flags & Level::wraps_horizontally)) {
      // The level's edges run the opposite way round from an object's, because they block from the
      // inside. A region that ends exactly on the border does not meet the edge; one unit further
      // does.
      if ((wanted & box_side::left) && r.x0 < 0 && handler({0, r.y1, direction::up, r.y1 - r.y0})) return;
      if ((wanted & box_side::right) && r.x1 > width && handler({width, r.y0, direction::down, r.y1 - r.y0})) return;
    }
    if (!(world.level->flags & Level::wraps_vertically)) {
      if ((wanted & box_side::top) && r.y0 < 0 && handler({r.x0, 0, direction::right, r.x1 - r.x0})) return;
      if ((wanted & box_side::bottom) && r.y1 > height && handler({r.x1, height, direction::left, r.x1 - r.x0})) return;
    }
  }

  if (selection.cell_bits != 0 && map) {
    // Clamping to the map means cells outside it yield no edges. With exclusive ends, x from 250
    // to 257 covers columns 0 and 1, but 250 to 256 only column 0.
    const int row0 = static_cast<int>(std::max(0LL, floor_cell(r.y0)));
    const int row1 = static_cast<int>(std::min<long long>(map->height(), ceil_cell(r.y1)));
    const int column0 = static_cast<int>(std::max(0LL, floor_cell(r.x0)));
    const int column1 = static_cast<int>(std::min<long long>(map->width(), ceil_cell(r.x1)));
    const bool crawler = row0 < row1 && column0 < column1 && asker.ceiling_crawler();
    const bool underwater = row0 < row1 && column0 < column1 && asker.underwater_only();
    for (int row = row0; row < row1; ++row)
      for (int column = column0; column < column1; ++column) {
        unsigned bits = static_cast<unsigned>(map->shape_at(column, row));
        if (crawler || underwater) {
          const unsigned flags = static_cast<unsigned>(map->flags_at(column, row));
          if (crawler && (flags & cell_ceiling_flag)) bits |= cell_edge::bottom;
          // A cell without water gets all four sides, which keeps an object confined to water from
          // entering it.
          if (underwater && !(flags & cell_water_flag)) bits |= cell_edge::sides;
        }
        // The mask comes after the flags have added their sides, so those are filtered too. Each
        // round takes the lowest set bit: 0x05 gives top, then bottom.
        for (bits &= selection.cell_bits; bits != 0; bits &= bits - 1)
          if (handler(cell_bit_edge(bits & (~bits + 1), column, row))) return;
      }
  }

  if (selection.object_sides != 0) {
    // Only the sides of objects that block this one: never its own, and
    // only when one of the two is solid.
    const entity* const self = &asker.self;
    auto blocks = [&](const entity& other, const fine_box&) { return &other != self; };
    scratch_list<met_entity> met;
    game::entities_in_rect(r.x0, r.y0, r.x1, r.y1, !asker.solid(), blocks, met.list);
    const unsigned wanted = selection.object_sides;
    for (const met_entity& m : met.list) {
      const fine_box& b = m.box;
      if ((wanted & box_side::bottom) && handler({b.left, b.bottom, direction::right, b.right - b.left})) return;
      if ((wanted & box_side::left) && handler({b.left, b.top, direction::down, b.bottom - b.top})) return;
      if ((wanted & box_side::top) && handler({b.right, b.top, direction::left, b.right - b.left})) return;
      if ((wanted & box_side::right) && handler({b.right, b.bottom, direction::up, b.bottom - b.top})) return;
    }
  }
}

}  // namespace corvane::vantrel
