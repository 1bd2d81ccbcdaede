#include "game/actors/frost_particle.hpp"

#include <algorithm>
#include <cstdlib>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/creature.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<frost_particle> frost_particle_registration("frost_particle");

constexpr int frost_damage = 2;
// A speed moves the shard only from 32/256 pixel a tick, a whole 1/8 pixel.
constexpr int least_move = 32;

// speed * 31 / 32, truncating; in 64 bits, since a saved speed may be
// anything.
int slowed(int speed) { return static_cast<int>(static_cast<long long>(speed) * 31 / 32); }

}  // namespace

void frost_particle::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(dx).write_int(dy).write_int(life).write_byte(armed ? 1 : 0).write_int(alignment_);
}

void frost_particle::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(dx);
  in.read_int(dy);
  in.read_int(life);
  in.read_bool(armed);
  alignment_ = 0;
  if (in.version() > 10) in.read_int(alignment_);
}

void frost_particle::update() {
  const int was = life;
  life = wrapping_subtract(life, 1);
  if (was <= 1) {
    mark_dead();
    return;
  }
  dx = slowed(dx);
  dy = slowed(dy);
  // A shard that shatters on the first move still makes the second and
  // still hits what it overlaps.
  if (std::abs(dx) >= least_move && move(direction::right, dx / 32) == 0) mark_dead();
  if (std::abs(dy) >= least_move && move(direction::down, dy / 32) == 0) mark_dead();
  if (!armed) return;
  for (const object_ptr& obj : overlapping_objects()) {
    auto& target = static_cast<entity&>(*obj);
    if (!target.can_be_damaged(damage_cold)) continue;
    if (alignment_ != 0 && target.alignment() == alignment_) continue;
    target.take_damage(frost_damage, damage_cold);
    mark_dead();
    return;
  }
}

int frost_particle::alpha() const {
  // In 64 bits, so a saved life cannot overflow it.
  const long long fading = 8LL * life;
  return fading >= 249 ? 255 : static_cast<int>(std::max(fading, 0LL));
}

void frost_particle::draw_subpixel(const frame_view& view, int x, int y) {
  // Looked up at each draw, like the bubble's picture.
  const tile_ref shard("missile8x8", 3);
  game::draw_tile_ref_in_water(view, shard, x, y, 0, 0, alpha());
}

void create_frost_particle(int x, int y, int direction, int strength, bool armed, int alignment) {
  const int s = std::clamp(strength, 1, 8);
  const int e = 64 * s;
  // Any direction gives one of the eight steps.
  const int ddx = direction::dx[direction & 7], ddy = direction::dy[direction & 7];
  const auto spread = [&] { return static_cast<int>(game::random(static_cast<unsigned>(128 * s))) - e; };
  int dx = 0, dy = 0;
  if (ddy == 0) {
    dx = ddx * 4 * e;
    dy = spread();
  } else if (ddx == 0) {
    dx = spread();
    dy = ddy * 4 * e;
  } else {
    // dx draws first.
    dx = ddx * (e + static_cast<int>(game::random(static_cast<unsigned>(e))));
    dy = ddy * (e + static_cast<int>(game::random(static_cast<unsigned>(e))));
  }
  game::add_object(object_ptr(new frost_particle(x, y, dx, dy, 8 * s, armed, alignment)));
}

}  // namespace corvane::vantrel
