/*
 * Moves a body in two independent steps per tick, sideways and then vertically, each with its own
 * speed that is cleared when the way is blocked. Both speeds and the picture are saved, and the
 * picture's tile set also gives the box its size.
 */
#include "game/actors/corpse.hpp"

#include "game/actors/game_actor_services.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Corpse> corpse_registration("corpse");

// Falling speeds up by 4 per tick up to this; rising in water by 1 on odd
// ticks up to its opposite, minus one.
constexpr int fastest_fall = 40;
constexpr int fastest_rise = -8;

// A speed of 5 becomes a move of 10 eighths of a pixel.
int speed_to_eighths(int sixteenths) { return wrapping_multiply(2, sixteenths); }

}  // namespace

void Corpse::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(dx).write_int(dy);
  appearance.save(out);
}

void Corpse::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(dx);
  in.read_int(dy);
  appearance.load(in);
}

void Corpse::draw_subpixel(const frame_view& view, int x, int y) {
  game::draw_tile_ref_in_water(view, appearance, x, y, view.frame_counter, 0, 255);
}

void Corpse::update() {
  slide();
  fall_or_float();
}

void Corpse::slide() {
  if (move(direction::right, speed_to_eighths(dx)) == 0) {
    dx = 0;
  } else if (dx != 0 && blocked(direction::down)) {
    // Friction takes one unit toward zero and applies only on support, so a body in the air keeps
    // its sideways speed.
    dx += dx > 0 ? -1 : 1;
  }
}

void Corpse::fall_or_float() {
  const bool water = in_water();
  if (!water) {
    if (dy < fastest_fall) dy += 4;
  } else if (game::frame_counter() % 2 != 0 && dy > fastest_rise) {
    --dy;
  }
  // Without this, a zero move would look like a blocked one below.
  if (dy == 0) return;
  const int dist = speed_to_eighths(dy);
  if (move(direction::down, dist) != 0) return;
  // A rising body stopped in air just loses its speed, without trying the diagonals.
  if (dy <= 0 && !water) {
    dy = 0;
    return;
  }
  // Down a slope, or up and aside one under water.
  if (move(direction::down_left, dist) == 0 && move(direction::down_right, dist) == 0) dy = 0;
}

int Corpse::width() const { return appearance.set().tile_width(); }

int Corpse::height() const { return appearance.set().tile_height(); }

object_ptr game_actor_services::create_corpse(int x, int y, int dx, int dy, const tile_ref& appearance, int flag_id) {
  return object_ptr(new Corpse(x, y, dx, dy, appearance, flag_id));
}

}  // namespace corvane::vantrel
