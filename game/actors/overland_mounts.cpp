#include "game/actors/overland_mounts.hpp"

#include "game/script/class_registration.hpp"
#include "game/world/actor_drawing.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<boat> boat_registration("boat");
const savegame_class<dragon> dragon_registration("dragon");

constexpr int boat_tile = 4;  // of "overland_boat": the boat without a rider
constexpr quorvellis::color dragon_colour = 0x00ff00;
constexpr int dragon_size = 32 * 256;  // 1/256 pixel

}  // namespace

void boat::draw_subpixel(const frame_view& view, int x, int y) {
  // Looked up at each draw, so no reference outlives the tile-set cache.
  const tile_ref picture("overland_boat", boat_tile);
  game::draw_tile_ref_in_water(view, picture, x, y, view.frame_counter, 0, 255);
}

void dragon::draw_subpixel(const frame_view& view, int x, int y) {
  game::fill_rect_in_water(view, x, y, dragon_size, dragon_size, dragon_colour);
}

}  // namespace corvane::vantrel
