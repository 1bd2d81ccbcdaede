#include "game/actors/bubble.hpp"

#include "game/actors/game_actor_services.hpp"
#include "game/script/class_registration.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Bubble> bubble_registration("bubble");

}  // namespace

void Bubble::draw_subpixel(const frame_view& view, int x, int y) {
  // Looked up at each draw: a reference kept for the process would hold
  // its tile past the tile-set cache's release at shutdown.
  const tile_ref picture("misc8x8", 0);
  game::draw_tile_ref_in_water(view, picture, x, y, view.frame_counter, 0, 255);
}

void Bubble::update() {
  if (move(direction::up, 8) == 0 || !in_water()) mark_dead();
}

object_ptr game_actor_services::make_bubble(int x, int y) { return object_ptr(new Bubble(x, y)); }

}  // namespace corvane::vantrel
