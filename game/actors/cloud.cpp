/*
 * A cloud lives by its age alone: its size sets both the width of the box and how long the gas
 * lasts. Update first checks for the end, then for a damaging tick, and only then looks for
 * targets.
 */
#include "game/actors/cloud.hpp"

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/creature.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<cloud> cloud_registration("cloud");

constexpr quorvellis::color gas_colour = 0xff80;
constexpr int gas_damage = 2;

}  // namespace

void cloud::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(age).write_int(size);
}

void cloud::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(age);
  in.read_int(size);
}

int cloud::width() const { return wrapping_multiply(wrapping_add(size, 4), 16); }

void cloud::draw_subpixel(const frame_view& view, int x, int y) {
  game::fill_rect_in_water(view, x, y, wrapping_multiply(width(), 256), 64 * 256, gas_colour);
}

void cloud::update() {
  age = wrapping_add(age, 1);
  // In 64 bits: a saved size may be anything.
  const long long span = 32LL * size;
  // With size 2 the span is 64: the gas hurts from age 32 to 96 and the cloud ends at 128.
  if (age >= span + 64) {
    mark_dead();
    return;
  }
  if (age < 32 || age > span + 32 || age % 8 != 0) return;
  const long long left = pixel_x() - hot_spot_x(), top = pixel_y() - hot_spot_y();
  for (const object_ptr& obj : overlapping_objects()) {
    auto& target = static_cast<entity&>(*obj);
    const int px = target.pixel_x(), py = target.pixel_y();
    // Overlapping boxes are not enough: the target's own position must lie inside the cloud. The
    // right and bottom edges are excluded.
    if (px >= left && px < left + width() && py >= top && py < top + height())
      target.take_damage(gas_damage, damage_gas);
  }
}

void create_cloud(int x, int y, int size) { game::add_object(object_ptr(new cloud(x, y, size))); }

}  // namespace corvane::vantrel
