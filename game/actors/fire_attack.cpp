/*
 * Runs a chain of flame columns: each one changes its height by a growth that itself changes by
 * one per step, and at a set age starts its successor through create_fire_attack. The chain ends
 * when a successor finds no room or no floor.
 */
#include "game/actors/fire_attack.hpp"

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/creature.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<FireAttack> fire_attack_registration("fire_attack");

constexpr int spread_age = 12;
constexpr int spread_distance = 256;  // 32 pixels
// Above it the flame's growth slows; below it the fall does.
constexpr int turning_height = 64;
constexpr int burn_damage = 10;

}  // namespace

void FireAttack::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_int(flame_height).write_int(growth).write_int(direction).write_int(age);
}

void FireAttack::deserialize(deserializer& in) {
  entity::deserialize(in);
  in.read_int(flame_height);
  in.read_int(growth);
  in.read_int(direction);
  in.read_int(age);
}

void FireAttack::update() {
  age = wrapping_add(age, 1);
  // The equality test makes this happen once per column as its age counts up. The result is
  // ignored, since a failed successor has already marked itself dead.
  if (age == spread_age) create_fire_attack(pixel_x(), pixel_y(), direction);
  if (age % 2 == 0) {
    int g = growth;
    // A ceiling turns the rise into a fall at once.
    if (g > 0 && free_distance(direction::up, wrapping_multiply(g, 8)) != wrapping_multiply(g, 8)) g = -g;
    if (flame_height > turning_height) {
      growth = wrapping_subtract(g, 1);
    } else {
      // From height 1 and growth 1 the steps give 3, 6, 10 and so on to 66, after which growth
      // shrinks. Unhindered, the flame peaks at 121 and sinks to 0 at age 84.
      growth = wrapping_add(g, 1);
      // Reached after a ceiling: height 15 with growth 5 turns to 11, 8, 6, 5, then growth is 0
      // and the flame ends.
      if (growth == 0) {
        mark_dead();
        return;
      }
    }
    flame_height = wrapping_add(flame_height, growth);
    if (flame_height <= 0) {
      mark_dead();
      return;
    }
  }
  if (game::frame_counter() % 8 == 0)
    for (const object_ptr& obj : overlapping_objects()) static_cast<entity&>(*obj).take_damage(burn_damage, damage_fire);
}

void FireAttack::draw_subpixel(const frame_view& view, int x, int y) {
  if (flame_height < 0) return;
  const tile_ref flame("inferno", 0);
  game::draw_tile_in_water(view, flame, x, y, age, 0, 32 * 256, wrapping_multiply(flame_height, 256), 255);
}

bool create_fire_attack(int x, int y, int direction) {
  // This reference keeps the column alive for the calls below, whatever the world does with its
  // own.
  const boost::intrusive_ptr<FireAttack> column(new FireAttack(x, y, direction));
  game::add_object(column);
  const bool moved = column->move(direction, spread_distance) == spread_distance;
  if (!moved || column->free_distance(direction::down, 1) != 0) {
    column->mark_dead();
    return false;
  }
  column->play_sound(get_sound("rumble"), 255);
  return true;
}

}  // namespace corvane::vantrel
