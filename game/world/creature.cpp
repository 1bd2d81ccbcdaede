/*
 * Runs a creature's timed status, its burning aura and its two ways of dying. gib either splits
 * the body at once or arms the status timer, which update counts down until die_of_status picks
 * the pieces by damage kind. The same timer and kind also carry the tint that apply_effect gives a
 * living creature, so whichever is written last wins.
 */
#include "game/world/creature.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"
#include "names/predefined_ids.hpp"

namespace corvane::vantrel {

namespace {

// The kinds whose death waits for the status timer: cold, light, acid,
// fire, dark and gas.
constexpr unsigned delayed_death_kinds = 0x1e5;
constexpr int delayed_death_ticks = 32;

// The first stream versions that hold the status and the aura.
constexpr std::uint32_t first_version_with_status = 6;
constexpr std::uint32_t first_version_with_radiance = 12;

// Boxes of more than this many pixels shatter audibly.
constexpr std::int64_t largest_silent_box = 4095;

constexpr int aura_damage = 2;
constexpr int floor_damage = 4;

// Tests the shared frame counter, so the aura and the burning floor hurt on the same ticks for all
// creatures.
bool on_burn_tick() { return game::frame_counter() % 8 == 0; }

}  // namespace

creature::creature(int x, int y, int flag_id) : entity(x, y, flag_id) {}

void creature::serialize(serializer& out) const {
  entity::serialize(out);
  // deserialize reads these back in the same order, so the sequence is part of the save format.
  out.write_int(status_kind_).write_int(status_timer_).write_int(radiance_);
}

void creature::deserialize(deserializer& in) {
  entity::deserialize(in);
  status_kind_ = status_timer_ = radiance_ = 0;
  if (in.version() >= first_version_with_status) {
    in.read_int(status_kind_);
    in.read_int(status_timer_);
  }
  if (in.version() >= first_version_with_radiance) in.read_int(radiance_);
}

value creature::call_method(qstring name, const std::vector<value>& args) {
  if (name.id() == names::id_radiance) return radiance_;
  return entity::call_method(name, args);
}

void creature::set_attribute(qstring name, value v) {
  if (name.id() == names::id_radiance) {
    radiance_ = v.to_int();
    return;
  }
  entity::set_attribute(name, v);
}

void creature::apply_effect(int kind, int amount) {
  if (kind == damage_physical) {
    // Eight directions at nearly one speed: a diagonal of (24, 24) is about 33.9 long, against 32
    // for the straight ones.
    static constexpr std::array<std::pair<int, int>, 8> blood_velocities{
        {{-32, 0}, {32, 0}, {0, 32}, {0, -32}, {-24, -24}, {24, -24}, {-24, 24}, {24, 24}}};
    for (const auto& [dx, dy] : blood_velocities)
      game::add_object(actors().create_particle("blood", pixel_x(), pixel_y(), dx, dy, nullptr));
    // Returning here leaves a status that is already running untouched, both its kind and its time
    // left.
    return;
  }
  if (kind == damage_drowning) {
    game::add_object(actors().make_bubble(pixel_x(), pixel_y()));
    return;
  }
  status_timer_ = wrapping_multiply(amount, 4);
  status_kind_ = kind;
}

void creature::gib(unsigned kind) {
  // The range is tested first: a shift by 32 or more is undefined.
  if (kind <= damage_gas && ((delayed_death_kinds >> kind) & 1) != 0) {
    // Only arms the timer. on_death and mark_dead wait for die_of_status, which update reaches
    // only if is_dead() is true when the count arrives at 0.
    status_timer_ = delayed_death_ticks;
    status_kind_ = static_cast<int>(kind);
    return;
  }
  const std::string type = has_green_blood() ? "acid_gib" : "gib";
  split_into_pieces(type, type, 2);
  on_death();
  mark_dead();
}

void creature::die_of_status() {
  on_death();
  switch (status_kind_) {
    case damage_cold:
      // The area is computed in 64 bits so that a huge box cannot overflow. A 64 x 64 box has 4096
      // pixels and is heard; 64 x 63 has 4032 and is not.
      if (std::int64_t{width()} * height() > largest_silent_box) play_sound(get_sound("window"), 255);
      split_into_pieces("frozen_shard", "frozen_shard", 0);
      break;
    case damage_light:
      split_into_pieces("white_gib", "white_gib", 1);
      break;
    case damage_acid:
    case damage_gas:
      split_into_pieces("acid_gib", "acid_gib", 1);
      break;
    case damage_fire:
      split_into_pieces("ash", "ash", 0);
      break;
    case damage_dark:
      split_into_pieces("black_gib", "black_gib", 1);
      break;
    default:
      // Kinds without a case, such as electrical, leave no pieces but still reach mark_dead below.
      break;
  }
  mark_dead();
}

void creature::update() {
  if (radiance_ != 0) {
    radiance_ = wrapping_subtract(radiance_, 1);
    if (on_burn_tick()) {
      // A creature of alignment 0 burns everything it touches.
      const int own = alignment();
      for (const object_ptr& touched : overlapping_objects()) {
        auto& other = static_cast<entity&>(*touched);
        // With alignment 1, others of alignment 1 are spared while those of 0 or 2 burn.
        if (own == 0 || other.alignment() != own) other.take_damage(aura_damage, damage_fire);
      }
    }
  }
  if (status_timer_ != 0) {
    status_timer_ = wrapping_subtract(status_timer_, 1);
    if (is_dead()) {
      if (status_timer_ == 0) die_of_status();
      return;
    }
  } else if (is_dead()) {
    // Dead with no countdown running: there is nothing to finish, and the floor must not hurt it
    // again.
    return;
  }
  if (on_burn_tick() && on_fire_tile()) take_damage(floor_damage, damage_fire);
}

}  // namespace corvane::vantrel
