/*
 * Maps directions and spell kinds to four shared item names and draws the icons of those held in a
 * 3 by 3 grid. The grid table drives both the lookup by axes and the drawing, so moving an item
 * there changes both together. The references handed out are to strings that live as long as the
 * process.
 */
#include "game/actors/magic_cross.hpp"

#include <array>

#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/actor_services.hpp"

namespace corvane::vantrel {

namespace {

const std::string nothing;
const std::string ice = "ICE_MAGIC";
const std::string electrical = "ELECTRICAL_MAGIC";
const std::string fire = "FIRE_MAGIC";
const std::string shadow = "SHADOW_MAGIC";

// Indexed (ya + 1) * 3 + (xa + 1).
const std::array<const std::string*, 9> cells{&nothing, &electrical, &nothing, &ice, &nothing,
                                              &fire,    &nothing,    &shadow,  &nothing};

constexpr int cell_pixels = 32;
constexpr int left_margin = 8;   // the first column starts this far left of the sprite
constexpr int top_margin = 24;   // and the first row this far above it
constexpr int unworn_alpha = 128;

}  // namespace

const std::string& magic_cross_item(int xa, int ya) {
  if (xa < -1 || xa > 1 || ya < -1 || ya > 1) return nothing;
  // Left is xa = -1, ya = 0, so index 1 * 3 + 0 = 3, the ice item.
  return *cells[static_cast<std::size_t>((ya + 1) * 3 + (xa + 1))];
}

const std::string& spell_item(int basic_kind) {
  static const std::array<const std::string*, 4> in_kind_order{&ice, &electrical, &fire, &shadow};
  // A kind outside 0 to 3 throws std::out_of_range; a negative one becomes a huge index and throws
  // too.
  return *in_kind_order.at(static_cast<std::size_t>(basic_kind));
}

void draw_magic_cross(const frame_view& view, int x, int y) {
  const inventory& inv = game_inventory();
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const std::string& name = *cells[static_cast<std::size_t>(row * 3 + column)];
      if (name.empty()) continue;
      const int item = item_index(name);
      if (inv.count(item) < 1) continue;
      // Offsets are worked out in pixels and scaled to 1/256 pixel: column 1 lies 24 pixels right
      // of the corner, row 0 lies 24 above it.
      const int at_x = x + (column * cell_pixels - left_margin) * 256;
      const int at_y = y + (row * cell_pixels - top_margin) * 256;
      game::draw_tile_ref_in_water(view, item_at(item).appearance, at_x, at_y, view.frame_counter, 0,
                                   inv.equipped(item) ? 255 : unworn_alpha);
    }
}

}  // namespace corvane::vantrel
