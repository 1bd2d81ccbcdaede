// The heroine's tick: her timed powers, the creature part, the spell step,
// the steering (or the magic cross), breath, the pose step, then the
// room's edges and her aim.
#include <algorithm>
#include <cstdlib>

#include "game/actors/bubble.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/magic_cross.hpp"
#include "game/actors/player.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/input.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/ui/tile_map.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/level.hpp"
#include "game/world/object_index_query.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

// Each counts down by one per tick while not 0.
constexpr const char* timed_powers[] = {"player_speed",   "player_power", "player_resistance",
                                        "player_stealth", "player_phase", "player_morph"};

constexpr int ground_acceleration = 8;
constexpr int air_acceleration = 2;
constexpr int jump_speed = -60;
constexpr int morph_jump_speed = -70;
constexpr int fall_speed = 128;
constexpr int morph_fall_speed = 32;
// A landing at this speed or faster stops her for a while.
constexpr int hard_landing_speed = 96;
constexpr int hard_landing_ticks = 12;
constexpr int crouch_ticks = 8;
constexpr int door_ticks = 16;
// Ticks under water before she starts to drown.
constexpr int breath_ticks = 32;
constexpr int heroine_drowning_damage = 2;
constexpr int look_step = 2;  // view pixels per tick
// The map cell flag of water.
constexpr int water_cell_flag = 0x01;
constexpr int first_door_code = 16;

// Moves v by at most step and stops on the target: 30 toward 32 by 8 gives 32, not 38.
int toward(int v, int target, int step) {
  if (v < target) return std::min(wrapping_add(v, step), target);
  if (v > target) return std::max(wrapping_subtract(v, step), target);
  return v;
}

// The door of the cell holding the position, or -1; only doors that lead
// somewhere count.
int door_at(const entity& e, const Level& level) {
  if (level.map == nullptr) return -1;
  const int code = level.map->code_at(e.tile_x(), e.tile_y());
  if (code < first_door_code || code >= first_door_code + Level::door_count) return -1;
  const int door = code - first_door_code;
  return level.doors[static_cast<std::size_t>(door)].destination.empty() ? -1 : door;
}

}  // namespace

// step has an early return, so the box check stands out here, where it runs after either way out.
void Player::update() {
  step();
  file_box_afresh();
}

void Player::file_box_afresh() {
  if (game::query_index().present_box(*this) != fine_box_of(*this)) collision_changed();
}

void Player::step() {
  bool speed_boost = false;
  count_down_powers(speed_boost);
  creature::update();
  game::game_variable("player_radiance") = radiance();
  // Comes before the steering is read, so a cast begun in this tick already holds her facing.
  update_spell();
  const steering in = read_steering();
  breathe();
  // Slope poses last one tick. pose_step has no case for them and would take them for timed poses
  // like crouching.
  if (pose == player_pose::walking_downhill || pose == player_pose::walking_uphill) pose = player_pose::walking;
  // False comes from a finished door or from a floor lost in a timed pose. The edge test is then
  // skipped, and the aim has already been set.
  if (!pose_step(in, top_speed(speed_boost))) return;
  leave_over_edges();
  update_aim(in.ya);
}

void Player::count_down_powers(bool& speed_boost) {
  // Read before the countdown, so a counter at 1 still gives its boost in this tick.
  speed_boost = game::game_variable("player_speed") != 0;
  for (const char* name : timed_powers) {
    int& left = game::game_variable(name);
    if (left != 0) left = wrapping_subtract(left, 1);
  }
}

int Player::top_speed(bool speed_boost) const {
  return 32 + (player_wears("RING_SPEED") ? 8 : 0) + (speed_boost ? 16 : 0);
}

bool Player::magic_cross_shown() const {
  return Input::held(action_select) && !bubble_on_screen() &&
         (cast_mode == cast_mode::idle || cast_mode == cast_mode::recovering);
}

Player::steering Player::read_steering() {
  // Through the ticks of a delayed death she is out of the player's hands.
  if (is_dead()) return {};
  steering in;
  if (!bubble_on_screen()) {
    in.xa = Input::x_axis();
    in.ya = Input::y_axis();
    in.jump = Input::held(action_jump);
  }
  if (magic_cross_shown()) {
    // The directions choose a magic item instead of moving her.
    const std::string& name = magic_cross_item(in.xa, in.ya);
    if (!name.empty()) {
      const int item = item_index(name);
      if (game_inventory().count(item) >= 1) game_inventory().use(item);
    }
    return {};
  }
  // Her facing is fixed during a cast, so a fire beam does not swing round with the directions;
  // while charging she may still turn.
  if (cast_mode != cast_mode::casting && in.xa != 0) facing = in.xa > 0 ? direction::right : direction::left;
  return in;
}

bool Player::head_in_water() const {
  if (pose != player_pose::crouched) return in_water();
  const TileMap* map = game::level_map();
  return map && (map->flags_at(tile_x(), (pixel_y() + 32) / 32) & water_cell_flag) != 0;
}

void Player::breathe() {
  if (!head_in_water()) {
    submerged_ticks = 0;
    return;
  }
  // The count stops at 32 and runs with the medallion on too, so taking it off after that brings
  // damage at the next eighth frame, with no fresh breath.
  if (submerged_ticks < breath_ticks) {
    ++submerged_ticks;
    return;
  }
  if (game::frame_counter() % 8 != 0 || player_wears("MEDALLION_WATER_BREATHING")) return;
  take_damage(heroine_drowning_damage, damage_drowning);
  game::add_object(object_ptr(new Bubble(pixel_x(), pixel_y())));
}

bool Player::pose_step(const steering& in, int top) {
  switch (pose) {
    case player_pose::standing:
    case player_pose::walking:
      ground_step(in, top);
      return true;
    case player_pose::rising:
    case player_pose::falling:
      air_step(in, top);
      return true;
    case player_pose::entering_door:
      if (!enter_door_tick()) return true;
      update_aim(in.ya);
      return false;
    case player_pose::crouched:
      // Down held together with a side keeps her crouched. The floor is not tested in the tick she
      // starts to rise, but the timed pose tests it in the next.
      if (in.ya < 0 || in.jump || (in.ya == 0 && in.xa != 0)) {
        pose = player_pose::rising_from_crouch;
        pose_timer = 0;
      } else if (can_fall(true)) {
        pose = player_pose::falling;
      }
      if (in.ya > 0) game::current().view_y += look_step;
      return true;
    default:
      break;
  }
  // Crouching, rising from a crouch and a hard landing come here. The floor is tested before the
  // time, so she falls at once when it goes.
  if (can_fall(true)) {
    pose = player_pose::falling;
    update_aim(in.ya);
    return false;
  }
  pose_timer = wrapping_add(pose_timer, 1);
  if (pose == player_pose::hard_landing) {
    if (pose_timer < hard_landing_ticks) return true;
    pose = player_pose::standing;
  } else {
    if (pose_timer < crouch_ticks) return true;
    pose = pose == player_pose::rising_from_crouch ? player_pose::standing : player_pose::crouched;
  }
  pose_timer = 0;
  return true;
}

void Player::ground_step(const steering& in, int top) {
  vx = toward(vx, top * in.xa, ground_acceleration);
  if (vx == 0) {
    if (in.xa == 0) pose = player_pose::standing;
    if (can_fall(true)) {
      pose = player_pose::falling;
      up_test(in);
      return;
    }
    ground_actions(in);
    return;
  }
  const bool right = vx > 0;
  const int downhill = right ? direction::down_right : direction::down_left;
  const int straight = right ? direction::right : direction::left;
  const int uphill = right ? direction::up_right : direction::up_left;
  int descent = 0;
  // One round is an eighth of a pixel, so speed 32 walks 4 pixels. Downhill is tried first,
  // because at the top of a slope a straight step would succeed too and leave her in the air. On
  // level ground the floor blocks it and the straight step follows; uphill is for a blocked way
  // ahead.
  for (int step = std::abs(vx); step > 0; --step) {
    if (move(downhill, 1) != 0) {
      pose = player_pose::walking_downhill;
      ++descent;
    } else if (move(straight, 1) != 0) {
      pose = player_pose::walking;
    } else if (move(uphill, 1) != 0) {
      pose = player_pose::walking_uphill;
      --descent;
    } else {
      // Nothing changed, so the steps left would be blocked the same way.
      vx = 0;
      pose = player_pose::standing;
      break;
    }
  }
  if (can_fall(true)) {
    pose = player_pose::falling;
    // Off the lower end of a slope she keeps the downward speed she had: 20 steps down and 5 up
    // give vy 15.
    if (descent > 0) vy = descent;
    up_test(in);
    return;
  }
  ground_actions(in);
}

void Player::ground_actions(const steering& in) {
  if (in.jump) {
    pose = player_pose::rising;
    play("step");
    vy = game::game_variable("player_morph") != 0 ? morph_jump_speed : jump_speed;
  } else if (pose == player_pose::standing && in.ya > 0) {
    pose = player_pose::crouching;
    pose_timer = 0;
    return;
  }
  // Runs after the jump, so a door entered in the same tick replaces the rising pose and clears
  // the jump speed.
  up_test(in);
}

void Player::air_step(const steering& in, int top) {
  vx = toward(vx, top * in.xa, air_acceleration);
  if (vx != 0 && move(direction::right, vx) == 0) vx = 0;
  if (pose == player_pose::rising) {
    // Holding up or jump halves the braking. From -60 she then rises 58 + 56 and so on down to 2,
    // 870 eighths or about 109 pixels; let go at once, it is 420 eighths, about 52 pixels, if
    // nothing is in the way.
    vy = toward(vy, 0, in.ya < 0 || in.jump ? 2 : 4);
    if (vy != 0) {
      if (move(direction::down, vy) == 0) {
        vy = 0;
      } else if (vy < 0) {
        up_test(in);
        return;
      }
    }
    pose = player_pose::falling;
    pose_timer = 0;
    up_test(in);
    return;
  }
  pose_timer = wrapping_add(pose_timer, 1);
  if (game::game_variable("player_morph") == 0) {
    // Gravity less drag up to the fall speed. Above it the drag slows her
    // back toward it (the magnitude keeps a stored faster fall from
    // speeding up).
    const int a = 4 - vy / 32;
    // The gain is 4 below speed 32, then 3, 2 and from 96 on 1, so a long fall settles at 128. A
    // stored 200 gives a = 4 - 6 = -2 and slows to 198.
    vy = vy < fall_speed ? std::min(vy + a, fall_speed) : std::max(vy - std::abs(a), fall_speed);
  } else {
    vy = toward(vy, morph_fall_speed, 2);
  }
  if (vy == 0) {
    up_test(in);
    return;
  }
  // rest is the part of the fall that was blocked. While she can still fall it is tried down to
  // the right, then what remains to the left, which lets her slide along a slope. A rest of 0
  // means she is still falling.
  int rest = std::abs(vy) - move(direction::down, vy);
  if (rest > 0 && can_fall(true)) {
    rest -= move(direction::down_right, rest);
    if (rest > 0) rest -= move(direction::down_left, rest);
  }
  if (rest == 0) {
    up_test(in);
    return;
  }
  play("low_step");
  pose_timer = 0;
  // From rest the unmorphed fall reaches 96 in its 35th tick: 8 ticks at 4, 11 at 3 and 16 at 2. A
  // fall that is morphed from its start stops at 32 and lands softly.
  if (vy < hard_landing_speed) {
    pose = vx != 0 ? player_pose::walking : player_pose::standing;
  } else {
    vx = 0;
    pose = player_pose::hard_landing;
  }
  vy = 0;
  up_test(in);
}

void Player::up_test(const steering& in) {
  if (in.ya >= 0) return;
  // Doors and objects need a fresh press, while looking up below works with the direction held.
  if (Input::pressed(action_up)) {
    const boost::shared_ptr<Level> level = game::current_level();
    if (const int door = level ? door_at(*this, *level) : -1; door >= 0) {
      aim = player_aim::into_door;
      const std::string& key = level->doors[static_cast<std::size_t>(door)].key;
      if (!key.empty() && player_holds(key) <= 0) {
        level->door_event(door, 2);
        return;
      }
      game::game_variable("player_phase") = 0;
      game::open_door(door);
      level->door_event(door, 0);
      pose = player_pose::entering_door;
      pose_timer = 0;
      vx = vy = 0;
      return;
    }
    if (game::game_variable("player_phase") == 0) {
      for (const object_ptr& obj : overlapping_objects()) {
        if (static_cast<entity&>(*obj).interact()) {
          aim = player_aim::into_door;
          break;
        }
      }
    }
  }
  if (pose == player_pose::standing && aim == player_aim::up) game::current().view_y -= look_step;
}

bool Player::enter_door_tick() {
  pose_timer = wrapping_add(pose_timer, 1);
  // Ends in the 17th tick. The door is looked up afresh from her position; if there is none she
  // just stands and the rest of the update goes on.
  if (pose_timer <= door_ticks) return false;
  pose = player_pose::standing;
  pose_timer = 0;
  const boost::shared_ptr<Level> level = game::current_level();
  const int door = level ? door_at(*this, *level) : -1;
  if (door < 0) return false;
  const Level::door& d = level->doors[static_cast<std::size_t>(door)];
  game::set_pending_level(d.destination, d.destination_entry);
  return true;
}

void Player::leave_over_edges() {
  const boost::shared_ptr<Level> level = game::current_level();
  if (!level || level->map == nullptr) return;
  int side = -1;
  // The sides are tested before top and bottom, so in a corner the side exit wins. An exit without
  // a level is passed over and she stays in this one.
  if (pixel_x() < 0)
    side = Level::left_exit;
  else if (pixel_x() > level->map->pixel_width())
    side = Level::right_exit;
  else if (pixel_y() < 0)
    side = Level::up_exit;
  else if (pixel_y() > level->map->pixel_height())
    side = Level::down_exit;
  if (side < 0) return;
  const Level::level_exit& exit = level->exits[static_cast<std::size_t>(side)];
  if (exit.level.empty()) return;
  game::game_variable("player_phase") = 0;
  game::set_pending_level(exit.level, exit.entry);
}

void Player::update_aim(int ya) {
  if (!bubble_on_screen() && !magic_cross_shown()) {
    // The comparison relies on the order of the poses: 0 to 5 are standing, walking and in the
    // air, while the crouched, timed and door poses lie above.
    if (ya < 0 && aim != player_aim::into_door && pose <= player_pose::falling) {
      aim = player_aim::up;
      return;
    }
    if (ya > 0 && (pose == player_pose::rising || pose == player_pose::falling)) {
      aim = player_aim::down;
      return;
    }
    // Keeps the door aim while up stays held, so the view does not scroll up after she has used
    // something.
    if (ya < 0 && aim == player_aim::into_door) return;
  }
  aim = player_aim::ahead;
}

}  // namespace corvane::vantrel
