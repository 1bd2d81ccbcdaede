// What scripts read, set and call on a monster, by the name's id. Optional
// distances are pixels; without one a move goes by the monster's speed.
#include <cstdint>
#include <stdexcept>

#include "game/actors/beam.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/inventory_object.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/monster.hpp"
#include "game/actors/particle.hpp"
#include "game/script/script_arguments.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

namespace {

constexpr int full_volume = 255;

int pixels_to_eighths(int pixels) { return wrapping_multiply(pixels, 8); }

// The optional distance argument in 1/8 pixel, or the fallback.
int distance_or(const std::vector<value>& args, int fallback) {
  // Tests for presence, not value: an explicit 0 is a distance of 0, while a missing argument
  // takes the caller's fallback, already in 1/8 pixel.
  return args.empty() ? fallback : pixels_to_eighths(int_argument(args, 0));
}

void add_to_world(entity* obj) { game::add_object(object_ptr(obj)); }

}  // namespace

// Serves attribute reads and method calls alike; names not listed go to the creature. Points are
// mirrored so that a script written for a monster facing right also works facing left: at pixel
// 200, an x argument of 10 means 210 or 190.
value Monster::call_method(qstring name, const std::vector<value>& args) {
  const int sign = dir != 0 ? 1 : -1;
  const int facing = dir != 0 ? direction::right : direction::left;
  // A point given relative to the monster, mirrored with its facing.
  auto at_x = [&](std::size_t i) { return wrapping_add(pixel_x(), wrapping_multiply(int_argument(args, i), sign)); };
  auto at_y = [&](std::size_t i) { return wrapping_add(pixel_y(), int_argument(args, i)); };
  switch (name.id()) {
    case names::id_state:
      return state_;
    case names::id_class_name:
      return make_string(type_->name);
    case names::id_dx:
      return dx();
    case names::id_dir:
      return dir;
    case names::id_speed:
      return speed;
    case names::id_dy:
      return dy;
    case names::id_frame:
      return frame;
    case names::id_hp:
      return hp;
    case names::id_aux0:
      return aux0;
    case names::id_aux1:
      return aux1;
    case names::id_apply_gravity:
      return apply_gravity() ? 1 : 0;
    case names::id_walk_without_falling:
      // The direction is fixed to the right, and a negative distance goes left: speed 4 facing
      // left makes dx -4 and the distance -8. An explicit argument is not mirrored, so the script
      // must sign it.
      return walk(direction::right, distance_or(args, wrapping_multiply(2, dx())));
    case names::id_ceiling_walk_without_falling: {
      const int s = distance_or(args, wrapping_multiply(2, dx()));
      // The overhead test comes before the step, so when it fails the crawler stays put and the
      // answer is 0.
      return blocked_beside(direction::up, wrapping_negate(s)) ? move(direction::right, s) : 0;
    }
    case names::id_reverse_direction:
      dir = dir == 0 ? 1 : 0;
      return dir;
    case names::id_move_horiz:
      return move(direction::right, distance_or(args, wrapping_multiply(2, dx())));
    case names::id_move_vert:
      return move(direction::down, distance_or(args, wrapping_multiply(2, dy)));
    case names::id_at_ledge: {
      // Defaults to 1/8 pixel ahead. The monster must stand on something, the ground must end at
      // that distance and the way there must be free, so being in the air or against a wall is no
      // ledge.
      const int s = distance_or(args, sign);
      return blocked(direction::down) && !blocked_beside(direction::down, s) && free_distance(direction::right, s) != 0
                 ? 1
                 : 0;
    }
    case names::id_launch_missile:
      add_to_world(new Missile(text_argument(args, 0), at_x(1), at_y(2), wrapping_multiply(int_argument(args, 3), sign),
                      int_argument(args, 4), desc().alignment));
      return 0;
    case names::id_melee_strike: {
      // Held in 64 bits, since script values near the int limits would overflow in the sums below.
      const std::int64_t x = int_argument(args, 0), y = int_argument(args, 1);
      const std::int64_t w = int_argument(args, 2), h = int_argument(args, 3);
      const int damage = int_argument(args, 4);
      const object_ptr player = game::player();
      auto* her = dynamic_cast<entity*>(player.get());
      if (!her) return 0;
      // Facing left, the width has to come off as well: at pixel 100 with x 10 and w 20 the strike
      // covers 110 to 130 facing right and 70 to 90 facing left.
      const std::int64_t left = dir != 0 ? pixel_x() + x : pixel_x() - x - w, top = pixel_y() + y;
      const std::int64_t her_left = std::int64_t{her->pixel_x()} - her->hot_spot_x();
      const std::int64_t her_top = std::int64_t{her->pixel_y()} - her->hot_spot_y();
      // Edges that merely touch do not hit: a strike ending at 130 misses a box starting there.
      if (left >= her_left + her->width() || left + w <= her_left || top >= her_top + her->height() ||
          top + h <= her_top)
        return 0;
      her->take_damage(damage, damage_physical);
      // Means that the boxes overlapped; take_damage returns nothing, so whether she lost hp is
      // not known here.
      return 1;
    }
    case names::id_drop_item:
      add_to_world(new InventoryObject(pixel_x(), pixel_y(), int_argument_or(args, 1, -1), text_argument(args, 0), 1, dx(), dy));
      return 0;
    case names::id_launch_fire_attack:
      return create_fire_attack(pixel_x(), wrapping_subtract(bottom(), 1), facing) ? 1 : 0;
    case names::id_launch_light_beam:
      create_light_beam(at_x(0), at_y(1), facing);
      return 0;
    case names::id_launch_downward_light_beam:
      create_light_beam(at_x(0), at_y(1), direction::down);
      return 0;
    case names::id_launch_upward_light_beam:
      create_light_beam(at_x(0), at_y(1), direction::up);
      return 0;
    case names::id_play_sound:
      play_sound(get_sound(text_argument(args, 0)), int_argument_or(args, 1, full_volume));
      return 0;
    case names::id_play_displaced_sound:
      game::play_positional_sound(get_sound(text_argument(args, 0)), at_x(1), at_y(2),
                                  int_argument_or(args, 3, full_volume));
      return 0;
    case names::id_face: {
      const auto* target = dynamic_cast<const entity*>(args.at(0).object_ref().get());
      // A null reference fails the cast too. When an event script made the call, run_event logs
      // the exception and the rest of that handler does not run.
      if (!target) throw std::runtime_error("Can only face entities");
      dir = pixel_x() < target->pixel_x() ? 1 : 0;
      return 0;
    }
    case names::id_emit_particle:
      game::add_object(create_particle(text_argument(args, 0), at_x(1), at_y(2), int_argument(args, 3),
                                       wrapping_multiply(int_argument(args, 4), sign), object_ptr(this)));
      return 0;
    default:
      return creature::call_method(name, args);
  }
}

void Monster::set_attribute(qstring name, value v) {
  switch (name.id()) {
    case names::id_state:
      // Unlike the plain stores below, this can run leave and enter scripts before the state
      // changes.
      set_state(v.to_int());
      return;
    case names::id_dx: {
      const int n = v.to_int();
      // Splits the signed value into facing and size: -6 gives dir 0 and speed 6, while 0 turns
      // the monster right.
      dir = n < 0 ? 0 : 1;
      speed = n < 0 ? wrapping_negate(n) : n;
      return;
    }
    case names::id_dir:
      dir = v.to_int();
      return;
    case names::id_speed:
      speed = v.to_int();
      return;
    case names::id_dy:
      dy = v.to_int();
      return;
    case names::id_frame:
      frame = v.to_int();
      return;
    case names::id_hp:
      // Only stores the number: no death event fires from here, though is_dead answers true as
      // soon as hp is 0.
      hp = v.to_int();
      return;
    case names::id_aux0:
      aux0 = std::move(v);
      return;
    case names::id_aux1:
      aux1 = std::move(v);
      return;
    default:
      creature::set_attribute(name, std::move(v));
  }
}

}  // namespace corvane::vantrel
