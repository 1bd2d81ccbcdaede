/*
 * Moves a cutscene actor by its velocity and advances its animation on each update, and draws its
 * tile at full opacity through the same water-aware call that creatures use.
 */
#include "game/world/cutscene_entity.hpp"

#include "game/world/actor_drawing.hpp"

namespace corvane::vantrel {

Entity::Entity(int id, int x, int y, const tile_ref& appearance, int velocity_x, int velocity_y, int z)
    : entity(x, y, -1),
      id(id),
      appearance(appearance),
      velocity_x(velocity_x),
      velocity_y(velocity_y),
      z(z) {}

void Entity::draw_subpixel(const frame_view& view, int x, int y) {
  game::draw_tile_ref_in_water(view, appearance, x, y, frame, 0, 255);
}

void Entity::update() {
  set_x(pixel_x() + velocity_x);
  set_y(pixel_y() + velocity_y);
  ++frame;
}

}  // namespace corvane::vantrel
