/*
 * Keeps a bolt's position at its head and derives the box, hot spot and damage from the head, the
 * fixed origin and the strength left. Each update() moves first, takes off a point if the move got
 * nowhere, then damages what the new box covers, so a blow reflects the strength after the block.
 * draw_subpixel() lays tiles along the same line. serialize() and deserialize() must go through
 * the fields in the same order.
 */
#include "game/actors/lightning.hpp"

#include <algorithm>
#include <cstdlib>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/tile_draw_flags.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/creature.hpp"
#include "game/world/direction.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<lightning> lightning_registration("lightning");

constexpr int step = 128;          // 1/8 pixel: 16 pixels a tick
constexpr int pixels_per_point = 16;  // of length per point of strength

// Where the pieces of a bolt go, in pixels from the sprite corner, for a
// strength s and a middle piece k.
struct piece_layout {
  int head_x, head_y;
  int middle_x, middle_y;  // of piece 0; each next one is 32 pixels on
  int middle_step_x, middle_step_y;
  int tail_x, tail_y;
  int flags;
};

// The flags turn the leftward picture into the other three. For strength 6 flying left, far is 80:
// middle pieces start at 16 and 48, the tail at 80. Flying right puts the head at 80 and the tail
// at -16.
piece_layout layout_for(int direction, int s) {
  const int far = pixels_per_point * (s - 1);
  switch (direction) {
    case direction::left:
      return {-4, -2, 16, 0, 32, 0, far, 0, 0};
    case direction::right:
      return {far, -2, 16, 0, 32, 0, -16, 0, tile_mirror_x};
    case direction::up:
      return {-2, -4, -2, 16, 0, 32, 0, far, tile_transpose};
    default:
      return {-2, far, -2, 16, 0, 32, 0, -16, tile_transpose | tile_mirror_x};
  }
}

}  // namespace

lightning::lightning(int x, int y, int direction, int strength, int alignment)
    : entity(x, y, -1), direction(direction), strength(strength), alignment_(alignment) {
  origin = vertical() ? y : x;
}

void lightning::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(direction).write_int(strength).write_int(alignment_).write_int(origin);
  out.write_uint(static_cast<unsigned>(hit.size()));
  for (const entity_ptr& e : hit) out.write_object(e);
  out.write_int(age).write_byte(stopped ? 1 : 0);
}

void lightning::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(direction);
  in.read_int(strength);
  // The lower bound matters to update(), which ends a bolt when its strength was exactly 1 before
  // the loss.
  strength = std::clamp(strength, 1, max_strength);
  in.read_int(alignment_);
  in.read_int(origin);
  in.read_entity_list(hit);
  in.read_int(age);
  in.read_bool(stopped);
}

int lightning::length() const {
  // In 64 bits: a saved origin may lie anywhere.
  const long long along = vertical() ? pixel_y() : pixel_x();
  const long long behind = std::llabs(along - origin);
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires. With origin
  // 100, head 260 and strength 5, 160 pixels lie behind the head but the result is 80.
  return static_cast<int>(std::clamp<long long>(behind, 0, 16LL * std::max(strength, 0)));
}

// The division drops the half: strength 5 gives 15 / 2 = 7.
int lightning::damage() const { return wrapping_multiply(strength, 3) / 2; }

int lightning::hot_spot_x() const {
  if (vertical()) return 4;
  // The box reaches back from the head, so flying right the head is at its far end and flying left
  // at 0.
  return direction == direction::right ? length() : 0;
}

int lightning::hot_spot_y() const {
  if (!vertical()) return 4;
  return direction == direction::down ? length() : 0;
}

void lightning::update() {
  age = wrapping_add(age, 1);
  // A move cut short but not to zero costs nothing. Strength 3 lasts through two blocked ticks and
  // dies in the third, before the hits are dealt.
  if (move(direction, step) == 0) {
    stopped = true;
    const int was = strength;
    strength = wrapping_subtract(strength, 1);
    if (was == 1) {
      mark_dead();
      return;
    }
  }
  for (const object_ptr& obj : overlapping_objects()) {
    auto& target = static_cast<entity&>(*obj);
    if (alignment_ != 0 && target.alignment() == alignment_) continue;
    if (!target.can_be_damaged(damage_electrical)) continue;
    // Comparing addresses is enough, because the handles in hit keep those objects alive and no
    // new object can take their place in memory.
    if (std::any_of(hit.begin(), hit.end(), [&](const entity_ptr& e) { return e.get() == &target; })) continue;
    target.take_damage(damage(), damage_electrical);
    hit.emplace_back(&target);
  }
}

void lightning::draw_subpixel(const frame_view& view, int x, int y) {
  game::fill_rect_in_water(view, x, y, width() * 256, height() * 256, 0);
  // Looked up at each draw, like the bubble's picture.
  const tile_ref head("lightning_head", 0), middle("lightning_body", 0), tail("lightning_body", 1);
  const piece_layout at = layout_for(direction, strength);
  auto draw = [&](const tile_ref& piece, int px, int py) {
    game::draw_tile_ref_in_water(view, piece, x + px * 256, y + py * 256, age, at.flags, 255);
  };
  draw(head, at.head_x, at.head_y);
  // Strength 4 gives one middle piece, strength 6 two (k = 0 and 1).
  if (strength > 3)
    for (int k = 0; k <= strength / 2 - 2; ++k)
      draw(middle, at.middle_x + k * at.middle_step_x, at.middle_y + k * at.middle_step_y);
  draw(tail, at.tail_x, at.tail_y);
}

void create_lightning(int x, int y, int direction, int strength, int alignment) {
  game::add_object(object_ptr(new lightning(x, y, direction, strength, alignment)));
}

}  // namespace corvane::vantrel
