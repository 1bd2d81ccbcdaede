#include "game/actors/bubble.hpp"

#include "game/actors/game_actor_services.hpp"
#include "game/script/class_registration.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Bubble> registration("bubble");

const tile_ref& bubble_tile() {
  static const tile_ref tile("misc8x8", 0);
  return tile;
}

}  // namespace

void Bubble::draw_subpixel(const frame_view& view, int x, int y) {
  game::draw_tile_ref_in_water(view, bubble_tile(), x, y, view.frame_counter, 0, 255);
}

void Bubble::update() {
  if (move(direction::up, 8) == 0 || !in_water()) mark_dead();
}

object_ptr game_actor_services::make_bubble(int x, int y) { return object_ptr(new Bubble(x, y)); }

}  // namespace corvane::vantrel
