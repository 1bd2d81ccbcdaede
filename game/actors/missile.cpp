/*
 * Flies a projectile whose speed is held in quarter pixels per tick and whose picture, box and
 * damage come from a shared type record. update() adjusts the vertical speed, moves across and
 * then down, and last damages whatever the missile overlaps. The box and the drawing flags are
 * worked out afresh from the speed, so a missile that starts to fall steeply can turn in flight.
 */
#include "game/actors/missile.hpp"

#include <cstdlib>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Missile> missile_registration("missile");

// Quarter pixels per tick: falling stops gaining speed at 10 pixels a tick, rising at 2.
constexpr int fall_limit = 40;
constexpr int rise_limit = -8;

// |v| without overflow for the most negative int.
long long magnitude(int v) { return std::llabs(v); }

}  // namespace

Missile::Missile(const std::string& type, int x, int y, int dx, int dy, int alignment)
    : entity(x, y, -1),
      dx_(wrapping_multiply(dx, 4)),
      dy_(wrapping_multiply(dy, 4)),
      type_(&missile_table().find(type)),
      alignment_(alignment) {}

void Missile::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(dx_).write_int(dy_).write_string(type().name).write_int(alignment_);
}

void Missile::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(dx_);
  in.read_int(dy_);
  // Version 14 and later name the type, so reordering the table does not disturb them. Older
  // streams depend on the table's order, and their index is checked before it is used.
  if (in.version() >= 14) {
    std::string name;
    in.read_string(name);
    type_ = &missile_table().find(name);
  } else {
    int index = 0;
    in.read_int(index);
    if (index < 0 || index >= static_cast<int>(missile_table().types.size()))
      throw_illegal_missile_name(std::to_string(index));
    type_ = &missile_table().types[static_cast<std::size_t>(index)];
  }
  alignment_ = 0;
  if (in.version() >= 11) in.read_int(alignment_);
}

// The comparison is strict, as in draw_flags(), so box and picture turn together and an exact
// diagonal stays unturned. A 16 x 4 type flying straight down has a 4 x 16 box.
bool Missile::turned() const { return (type().flags & missile_rotate) && magnitude(dx_) < magnitude(dy_); }

int Missile::draw_flags() const {
  const int flags = type().flags;
  int drawn = 0;
  if (flags & missile_rotate) {
    if (magnitude(dy_) > magnitude(dx_))
      drawn = dy_ > 0 ? tile_mirror_x | tile_mirror_y | tile_transpose : tile_transpose;
    else
      drawn = dx_ < 0 ? tile_mirror_x | tile_mirror_y : 0;
  }
  // Exclusive or lets this mirror cancel one set by the rotation: a type with both flags flying
  // left ends up with tile_mirror_y alone.
  if ((flags & missile_mirror_horiz) && dx_ < 0) drawn ^= tile_mirror_x;
  if ((flags & missile_mirror_vert) && dy_ < 0) drawn ^= tile_mirror_y;
  return drawn;
}

void Missile::draw_subpixel(const frame_view& view, int x, int y) {
  game::draw_tile_ref_in_water(view, type().appearance, x, y, view.frame_counter, draw_flags(), 255);
}

void Missile::update() {
  const int flags = type().flags;
  if (flags & missile_gravity) {
    if ((flags & missile_float) && in_water()) {
      // Acting on odd frames alone makes the rise build up at half the rate of a fall.
      if (game::frame_counter() % 2 != 0 && dy_ > rise_limit) --dy_;
    } else if (dy_ < fall_limit) {
      ++dy_;
    }
  }
  // Eighth pixels: twice the quarter-pixel speed.
  if (dx_ != 0 && move(direction::right, wrapping_multiply(dx_, 2)) == 0) {
    mark_dead();
  } else if (dy_ != 0 && move(direction::down, wrapping_multiply(dy_, 2)) == 0) {
    mark_dead();
  }
  hit_what_it_overlaps();
}

void Missile::hit_what_it_overlaps() {
  const missile_type& kind = type();
  bool hit = false;
  for (const object_ptr& obj : overlapping_objects()) {
    auto& target = static_cast<entity&>(*obj);
    if (!target.can_be_damaged(kind.damage_type)) continue;
    if (alignment_ != 0 && target.alignment() == alignment_) continue;
    target.take_damage(kind.damage, kind.damage_type);
    hit = true;
  }
  // Marked after the loop, so one missile damages all the eligible targets it overlaps in that
  // tick.
  if (hit) mark_dead();
}

bool spawn_missile(const std::string& type, int x, int y, int dx, int dy, int offset_x, int offset_y,
                   int alignment) {
  const object_ptr missile(new Missile(type, x, y, dx, dy, alignment));
  auto& m = static_cast<Missile&>(*missile);
  const int across = wrapping_multiply(offset_x, 8), down = wrapping_multiply(offset_y, 8);
  // move() returns the distance covered without its sign, hence the magnitude. An offset of -5
  // asks for -40 eighth pixels and must yield 40. On failure the local handle is the last one and
  // frees the missile.
  if (m.move(direction::right, across) != magnitude(across)) return false;
  if (m.move(direction::down, down) != magnitude(down)) return false;
  game::add_object(missile);
  return true;
}

}  // namespace corvane::vantrel
