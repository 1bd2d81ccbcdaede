/*
 * Covers what the heroine does outside her movement and spell steps: being built, saved, loaded,
 * reached by scripts and hurt. Life is a counter of the current game state, so damage and the
 * death test share that value and no member holds it. Loading must read the fields in the order in
 * which they are written, and the stream version decides which of the later ones are present.
 * Damage passes through radiance, ring and resistance before it reaches life.
 */
#include "game/actors/player.hpp"

#include <algorithm>
#include <cstdint>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/heroine_vitals.hpp"
#include "game/actors/inventory.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Player> player_registration("player");

// The stream versions that added fields.
constexpr std::uint32_t first_version_with_cast_mode = 3;
constexpr std::uint32_t first_version_with_aim = 4;
constexpr std::uint32_t first_version_with_charge = 10;

// Radiance absorbs this much per point of cold.
constexpr int radiance_per_cold_point = 16;

// The ring that halves the damage type, or null.
const char* halving_ring(int damage_type) {
  switch (damage_type) {
    case damage_cold: return "RING_ICE";
    case damage_fire: return "RING_FIRE";
    case damage_electrical: return "RING_LIGHTNING";
    case damage_light: return "RING_LIGHT";
    default: return nullptr;
  }
}

// The 64-bit sum keeps the largest int from overflowing. 5 becomes 3 and 1 stays 1, so halving
// never brings a positive hit down to 0.
int half_rounded_up(int d) { return static_cast<int>((std::int64_t{d} + 1) / 2); }

}  // namespace

bool Player::bubble_on_screen() { return !game::current().speech_bubbles.empty(); }

void Player::play(const char* sound) const { play_sound(get_sound(sound), 255); }

bool player_wears(const std::string& item) { return game_inventory().equipped(item_index(item)); }

int player_holds(const std::string& item) { return game_inventory().count(item_index(item)); }

// step writes her radiance back to the same variable in each tick, so a newly made heroine carries
// on with the radiance of the one before.
Player::Player(int x, int y, int facing) : creature(x, y, -1), facing(facing) {
  set_radiance(game::game_variable("player_radiance"));
}

bool Player::grown() const { return game::game_variable("chapter") >= 2; }

int Player::sprite_hot_spot_y() const { return pose == player_pose::crouched ? -16 : 16; }

bool Player::can_be_damaged(int) const { return game::current().life != 0; }

bool Player::is_dead() const { return game::current().life == 0; }

void Player::serialize(serializer& out) const {
  creature::serialize(out);
  out.write_int(vx).write_int(vy).write_int(pose).write_int(pose_timer).write_int(facing).write_int(spell);
  out.write_int(charge_limit).write_int(beam_length).write_int(submerged_ticks).write_int(cast_timer);
  out.write_int(cast_mode).write_int(aim);
}

void Player::deserialize(deserializer& in) {
  creature::deserialize(in);
  const std::uint32_t v = in.version();
  // Cleared first, so a field that an older stream leaves out ends as 0 and not as whatever the
  // object held.
  vx = vy = pose = pose_timer = spell = charge_limit = beam_length = 0;
  submerged_ticks = cast_timer = cast_mode = aim = 0;
  in.read_int_in(vx, -max_stored_speed, max_stored_speed);
  in.read_int_in(vy, -max_stored_speed, max_stored_speed);
  in.read_int_in(pose, 0, player_pose::count - 1);
  in.read_int(pose_timer);
  in.read_int(facing);
  // A plain range from 2 to 6 would let 3, 4 and 5 through, and only the two ends are legal.
  if (facing != 2 && facing != 6) throw deserializer::error(deserializer::value_out_of_range);
  in.read_int_in(spell, spell_kind::ice, spell_kind::shadow);
  if (v >= first_version_with_charge) {
    in.read_int(charge_limit);
    in.read_int(beam_length);
    // Clamped instead of refused: 5000 loads as 640 and -3 as 0.
    beam_length = std::clamp(beam_length, 0, longest_fire_beam);
  }
  in.read_int(submerged_ticks);
  in.read_int(cast_timer);
  // Before version 3 the pose number read above is dropped and she loads standing.
  if (v >= first_version_with_cast_mode)
    in.read_int_in(cast_mode, cast_mode::idle, cast_mode::recovering);
  else
    pose = 0;
  if (v >= first_version_with_aim) in.read_int_in(aim, player_aim::ahead, player_aim::into_door);
}

value Player::call_method(qstring name, const std::vector<value>& args) {
  if (const int* vital = heroine_vital(name)) return *vital;
  return creature::call_method(name, args);
}

void Player::set_attribute(qstring name, value v) {
  if (int* vital = heroine_vital(name)) {
    *vital = v.to_int();
    return;
  }
  creature::set_attribute(name, v);
}

void Player::take_damage(int amount, int damage_type) {
  int& life = game::current().life;
  if (life == 0) return;
  if (damage_type == damage_cold && radiance() > 0) {
    const std::int64_t r = radiance();
    // With 100 radiance a cold hit of 5 costs 80 of it, leaves 20 and ends here without sound or
    // loss of life. The 64-bit product cannot overflow for a huge hit.
    if (r >= std::int64_t{radiance_per_cold_point} * amount) {
      set_radiance(static_cast<int>(r - std::int64_t{radiance_per_cold_point} * amount));
      return;
    }
    // Rounded up in her favour: 40 radiance against 10 cold absorbs 55 / 16 = 3 points and 7 go
    // on. With the ring and resistance they become 4, then 2.
    amount = static_cast<int>(amount - (r + radiance_per_cold_point - 1) / radiance_per_cold_point);
    if (amount == 0) return;
  }
  const char* ring = halving_ring(damage_type);
  int damage = ring && player_wears(ring) ? half_rounded_up(amount) : amount;
  if (game::game_variable("player_resistance") != 0) damage = half_rounded_up(damage);
  play_sound(get_sound(damage_type == damage_drowning ? "bubble" : "thup"), 255);
  if (damage < life) {
    life = wrapping_subtract(life, damage);
    apply_effect(damage_type, damage);
    return;
  }
  // Set to exactly 0, the value is_dead and can_be_damaged compare with.
  life = 0;
  gib(static_cast<unsigned>(damage_type));
  // update_spell returns at once when she is dead, so it would never end a charge or beam left
  // standing here.
  cast_mode = cast_timer = spell = charge_limit = beam_length = 0;
}

void spawn_player_shadow(const entity& player, actor_services& services) {
  const int shadow = game::game_variable("player_shadow");
  if (shadow == 0) return;
  game::add_object(services.create_monster(player.pixel_x(), player.pixel_y(), "cre0704b", value(shadow)));
}

object_ptr game_actor_services::make_player(int x, int y, int facing) {
  return object_ptr(new Player(x, y, facing));
}

void game_actor_services::spawn_shadow(const object_ptr& player) {
  spawn_player_shadow(static_cast<const entity&>(*player), *this);
}

bool game_actor_services::is_player(const object& obj) { return dynamic_cast<const Player*>(&obj) != nullptr; }

}  // namespace corvane::vantrel
