/*
 * Runs a monster from the record of its current state: desc() supplies flags, layers, touch damage
 * and resistances, and fire_event() hands control to the type's event handlers. update() settles
 * the dead and the frozen first, then advances the animation, breath, touch damage and update
 * event. Drowning and outside blows both go through take_damage(), which leads to die() when hp
 * runs out. Type and state together decide the box, so changing either calls for
 * collision_changed().
 */
#include "game/actors/monster.hpp"

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "game/actors/game_actor_services.hpp"
#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/overlap.hpp"
#include "util/plain_name.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<Monster> monster_registration("monster");

constexpr int full_breath = 32;
constexpr int drowning_damage = 2;
// apply_gravity() moves by twice dy in eighth pixels, so this is 16 pixels a tick.
constexpr int terminal_dy = 64;
constexpr int boss_bar_x = 624;
constexpr int boss_bar_spacing = 16;
// Radiance spent per point of cold damage it absorbs.
constexpr int radiance_per_point = 16;

// The first stream versions with the speed and the aux values apart, and
// with the breath alone.
constexpr std::uint32_t first_version_with_speed = 5;
constexpr std::uint32_t first_version_with_breath_alone = 7;

// Uses the game's shared frame counter, so all monsters drown and deal touch damage on the same
// ticks.
bool on_eighth_tick() { return game::frame_counter() % 8 == 0; }

int read_int(deserializer& in) {
  int v = 0;
  in.read_int(v);
  return v;
}

// Floor of n / 16 for any n.
std::int64_t floor_sixteenth(std::int64_t n) { return n >= 0 ? n / 16 : -((-n + 15) / 16); }

}  // namespace

Monster::Monster(const MonsterDesc& type, int x, int y, int flag_id) : creature(x, y, flag_id), type_(&type) {}

void Monster::serialize(serializer& out) const {
  creature::serialize(out);
  out.write_string(type_->name);
  out.write_int(hp).write_int(max_hp).write_int(dir).write_int(dy).write_int(state_).write_int(frame).write_int(speed);
  out.write_value(aux0);
  out.write_value(aux1);
  out.write_int(breath);
}

void Monster::deserialize(deserializer& in) {
  creature::deserialize(in);
  std::string name;
  in.read_string(name);
  if (!is_plain_name(name)) in.fail(deserializer::value_out_of_range);
  type_ = load_monster_desc(name);
  in.read_int(hp);
  in.read_int(max_hp);
  in.read_int(dir);
  in.read_int(dy);
  const int state = read_int(in);
  // The state selects one of the type's records, so a value outside the range is rejected before
  // it is stored.
  if (state < 0 || state >= monster_state_count) in.fail(deserializer::value_out_of_range);
  state_ = state;
  in.read_int(frame);
  if (in.version() >= first_version_with_speed) {
    in.read_int(speed);
    in.read_value(aux0);
    in.read_value(aux1);
  } else {
    // Older streams hold two numbers here, and the second serves as both aux1 and speed.
    // Declarators are evaluated left to right, so a is the first one read.
    const int a = read_int(in), b = read_int(in);
    aux0 = a;
    aux1 = b;
    speed = b;
  }
  if (in.version() >= first_version_with_breath_alone) {
    in.read_int(breath);
  } else {
    // The breath is the middle of three numbers; the outer two are read and dropped to keep the
    // stream in step.
    read_int(in);
    in.read_int(breath);
    read_int(in);
  }
  collision_changed();  // the type and state read give the box and solidity
}

int Monster::dx() const { return dir != 0 ? speed : wrapping_negate(speed); }

void Monster::draw_subpixel(const frame_view& view, int x, int y) {
  creature::draw_subpixel(view, x, y);
  fire_event(event_draw, 0, x, y, &view);
}

void Monster::draw_hud() {
  if (!desc().has(monster_flag::boss)) return;
  // The count is shared by all bosses, so each bar goes 16 pixels below the last: the first at 16,
  // the second at 32.
  const int n = ++game::current().hud_bar_count;
  game::draw_status_bar(boss_bar_x, boss_bar_spacing * n, game::monster_bar, true, max_hp, hp);
}

std::vector<sprite_layer> Monster::appearance() const {
  std::vector<sprite_layer> layers;
  for (const monster_layer& l : *desc().layers) layers.push_back({l.tile, l.x_offset, l.y_offset, frame, true});
  return layers;
}

void Monster::update() {
  creature::update();
  const bool frozen = status_kind() == damage_cold && status_timer() != 0;
  // A type with a dying state, or a state with custom_death, passes this test and keeps updating
  // at hp 0.
  if (hp == 0 && !desc().has(monster_flag::custom_death) && !type_->has_dying_state) {
    // Dead and waiting for its delayed death: a frozen body falls and
    // shatters on landing.
    if (frozen && !desc().has(monster_flag::no_fall) && apply_gravity()) set_status_timer(1);
    return;
  }
  // no_chill ignores the cold altogether. With no_freeze the monster loses just the ticks on which
  // the timer is odd; without either flag it loses them all.
  if (frozen && !desc().has(monster_flag::no_chill) &&
      ((status_timer() & 1) != 0 || !desc().has(monster_flag::no_freeze))) {
    if (!desc().has(monster_flag::no_fall)) apply_gravity();
    return;
  }
  // Reached by unfrozen ticks alone, so ice also holds the animation, the breath count and the
  // update event.
  frame = wrapping_add(frame, 1);
  breathe();
  deal_touch_damage();
  fire_event(event_update, 0);
}

// The count rises for 32 ticks under water, after which 2 points are taken every eighth tick.
// Leaving the water resets it at once. The harm passes through take_damage(), so immunity and
// resistance to drowning apply.
void Monster::breathe() {
  if (!in_water()) {
    breath = 0;
  } else if (breath < full_breath) {
    ++breath;
  } else if (on_eighth_tick()) {
    take_damage(drowning_damage, damage_drowning);
  }
}

void Monster::deal_touch_damage() {
  const MonsterStateDesc& d = desc();
  if (!on_eighth_tick() || d.touch_damage == 0) return;
  if (d.has(monster_flag::damage_all)) {
    // A monster of no side hurts every side.
    const int own = d.alignment == 0 ? -1 : d.alignment;
    for (const object_ptr& touched : overlapping_objects()) {
      auto& other = static_cast<entity&>(*touched);
      if (other.alignment() != own) other.take_damage(d.touch_damage, d.touch_damage_type);
    }
    return;
  }
  // Without damage_all just the player is hurt, whatever the alignments. The cast gives null when
  // there is no player, and the last test keeps a monster that is itself the player from hurting
  // itself.
  const object_ptr player = game::player();
  auto* heroine = dynamic_cast<entity*>(player.get());
  if (heroine && heroine != this && overlaps(*this, *heroine)) heroine->take_damage(d.touch_damage, d.touch_damage_type);
}

// Returns true when the monster rests on something. While rising, a blocked move clears dy so that
// the fall starts from rest. While falling, the distance left after moving down is tried down-left
// and then down-right, which slides it off edges: with 12 to go and 8 covered straight down, the
// diagonals get the other 4.
bool Monster::apply_gravity() {
  if (dy < terminal_dy) ++dy;
  if (dy <= 0) {
    if (move(direction::down, wrapping_multiply(2, dy)) == 0) dy = 0;
    return false;
  }
  if (!can_fall(false)) return true;
  int rest = wrapping_multiply(2, dy);
  for (const int d : {direction::down, direction::down_left, direction::down_right}) {
    rest -= move(d, rest);
    if (rest == 0) return false;
  }
  return true;
}

bool Monster::can_be_damaged(int damage_type) const { return hp > 0 && (desc().immune & damage_mask(damage_type)) == 0; }

void Monster::take_damage(int amount, int damage_type) {
  if (hp == 0) return;
  if (damage_type == damage_cold && radiance() != 0) {
    const std::int64_t r = radiance(), cost = std::int64_t{amount} * radiance_per_point;
    // Each point of cold costs 16 radiance. With 50 radiance, a blow of 3 costs 48, leaves 2 and
    // does no harm.
    if (r >= cost) {
      set_radiance(static_cast<int>(r - cost));
      return;
    }
    // When radiance falls short, the points absorbed are rounded up: 20 radiance against a blow of
    // 3 absorbs 2 and lets 1 through.
    amount = wrapping_subtract(amount, static_cast<int>(floor_sixteenth(r + 15)));
    if (amount == 0) return;
  }
  const unsigned mask = damage_mask(damage_type);
  const MonsterStateDesc& d = desc();
  if ((d.immune & mask) != 0) return;
  if ((d.vulnerable & mask) != 0) amount = wrapping_multiply(amount, 2);
  // Halving rounds up, so 5 becomes 3 and a blow of 1 stays 1. It follows the doubling, so a
  // monster both vulnerable and resistant takes the plain amount.
  if ((d.resist & mask) != 0) amount = static_cast<int>((std::int64_t{amount} + 1) / 2);
  if (hp < 0) return;
  if (hp > amount) {
    // no_blood holds back the effect for every damage type.
    if (!d.has(monster_flag::no_blood)) apply_effect(damage_type, amount);
    hp = wrapping_subtract(hp, amount);
    fire_event(event_damage, 0);
    return;
  }
  // The argument 1 marks a fatal blow, and the handler still sees the hp from before it. Whatever
  // it does to hp is overwritten with 0, and die() is skipped if alive() no longer holds
  // afterwards.
  fire_event(event_damage, 1);
  hp = 0;
  if (alive()) die(damage_type);
}

void Monster::die(int damage_type) {
  if (type_->has_dying_state) {
    // The transition is asked of the state being left, so it must come before state_ changes. The
    // monster is not marked dead here; it plays on from frame 0 in its dying state.
    desc().transition(*type_->states[dying_state], *this);
    state_ = dying_state;
    collision_changed();
    frame = 0;
    on_death();
  } else if (desc().has(monster_flag::custom_death)) {
    on_death();
    mark_dead();
  } else {
    gib(static_cast<unsigned>(damage_type));
  }
}

void Monster::append_held(std::vector<object*>& out) const {
  // Scripts may store objects in the aux values; one holding anything else adds nothing.
  for (const value* held : {&aux0, &aux1})
    if (held->object_ref()) out.push_back(held->object_ref().get());
}

void Monster::on_death() {
  set_flag(false);
  fire_event(event_death, 0);
  const std::optional<int> reaper = find_item_index("RING_REAPER");
  game::state& s = game::current();
  // At life 0 the ring gives nothing, so a kill cannot bring the heroine back. Otherwise mana and
  // life each gain one point up to their maximum.
  if (!reaper || !game_inventory().equipped(*reaper) || s.life == 0) return;
  if (s.mana < s.max_mana) ++s.mana;
  if (s.life < s.max_life) ++s.life;
}

bool Monster::interact() { return fire_event(event_interact, 0); }

// The choice is the event's argument, while the code travels in the place where the draw event
// passes x.
void Monster::notify(int code, int choice) { fire_event(event_notify, choice, code); }

object_ptr create_monster_with_id(int x, int y, int flag_id, const std::string& type, const value& arg) {
  const MonsterDesc* desc = load_monster_desc(type);
  // Held by a handle before the init event, so that a handle made and dropped by the script cannot
  // free the monster.
  const boost::intrusive_ptr<Monster> monster(new Monster(*desc, x, y, flag_id));
  monster->fire_event(event_init, arg);
  // Taken after the init event, so the hp set there becomes the maximum.
  monster->max_hp = monster->hp;
  return monster;
}

object_ptr create_monster(int x, int y, const std::string& type, const value& arg) {
  return create_monster_with_id(x, y, -1, type, arg);
}

object_ptr game_actor_services::create_monster(int x, int y, const std::string& type, const value& arg) {
  // The namespace is spelled out because the bare name would find this member and call it again
  // without end.
  return vantrel::create_monster(x, y, type, arg);
}

object_ptr game_actor_services::create_monster_with_id(int x, int y, int flag_id, const std::string& type,
                                                       const value& arg) {
  return vantrel::create_monster_with_id(x, y, flag_id, type, arg);
}

}  // namespace corvane::vantrel
