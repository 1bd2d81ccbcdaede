// The heroine's spells: holding fire charges the worn magic, releasing it
// casts; a magic owned twice grows into its stronger form on a long
// charge. The spell goes off 8 ticks into the cast; the fire beam burns on
// to the cast's 32nd tick.
#include <algorithm>
#include <array>
#include <cstdint>

#include "game/actors/inventory.hpp"
#include "game/actors/item_data.hpp"
#include "game/actors/magic_cross.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/particle.hpp"
#include "game/actors/player.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/input.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/direction.hpp"
#include "game/world/game_state.hpp"
#include "game/world/object_lists.hpp"

namespace corvane::vantrel {

namespace {

// The charge a basic spell needs, in ticks; a strong one needs more than
// strong_charge_ticks.
constexpr int basic_charge_ticks = 16;
constexpr int strong_charge_ticks = 63;
constexpr int go_off_tick = 8;
constexpr int cast_ticks = 32;
constexpr int recovery_ticks = 32;
constexpr int strong_cost = 4;
constexpr int basic_cost = 1;

// The fire beam's probe: steps of at most 32 pixels out to 640 pixels.
constexpr int beam_probe_step = 256;
constexpr int beam_probe_reach = Player::longest_fire_beam * 8;
constexpr int beam_damage = 8;
constexpr int beam_margin = 4;  // pixels around the beam's line that burn

// Ticks of charge per level of the charge-level operations, and their most
// levels.
constexpr int charge_per_level = 400;
constexpr int most_charge_levels = 9;

// The small sparks by direction, 0 up and clockwise.
constexpr std::array<const char*, 8> minor_sparks{"MINOR_SPARK_2", "MINOR_SPARK_1", "MINOR_SPARK_0",
                                                  "MINOR_SPARK_3", "MINOR_SPARK_2", "MINOR_SPARK_3",
                                                  "MINOR_SPARK_0", "MINOR_SPARK_1"};

// The particle each spell's charge gives off, by spell; none for 0.
constexpr std::array<const char*, 10> charge_particles{
    nullptr,           "frost_spell_charge", "flame_spell_charge", "lightning_spell_charge",
    "radiance_spell_charge", "phase_spell_charge", "shadow_spell_charge", "morph_spell_charge",
    "cloud_spell_charge",    "void_spell_charge"};

// A bare 32 x 32 box that measures how far the beam reaches; never in the
// world.
class placeholder : public entity {
 public:
  placeholder(int x, int y) : entity(x, y, -1) {}
  void draw_subpixel(const frame_view&, int, int) override {}
};

int& mana() { return game::current().mana; }

// The ring that speeds the basic kind's charge.
const char* charging_ring(int kind) {
  switch (kind) {
    case spell_kind::ice: return "RING_ICE";
    case spell_kind::fire: return "RING_FIRE";
    case spell_kind::electrical: return "RING_LIGHTNING";
    default: return nullptr;
  }
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// The spell state runs from idle through charging, charged, casting and recovering back to idle. A
// speech bubble counts as letting go of fire, so a running charge is then cast or cancelled.
void Player::update_spell() {
  // Dead, she neither begins nor lets go of a spell.
  if (is_dead()) return;
  const bool fire = Input::held(action_fire) && !bubble_on_screen() && !magic_cross_shown();
  switch (cast_mode) {
    case cast_mode::idle:
      if (fire && pose != player_pose::entering_door) try_begin_spell();
      break;
    case cast_mode::charging:
      charging_step();
      // charging_step may itself give the spell up; release_spell then finds another state and
      // does nothing.
      if (!fire) release_spell();
      break;
    case cast_mode::charged:
      cast_timer = wrapping_add(cast_timer, 1);
      if (!fire) release_spell();
      break;
    case cast_mode::casting:
      casting_step();
      break;
    default:
      cast_timer = wrapping_add(cast_timer, 1);
      if (cast_timer >= recovery_ticks) cast_mode = cast_timer = 0;
      // Recovery does not hold her back: held fire starts the next charge within it.
      if (fire && pose != player_pose::entering_door) try_begin_spell();
      break;
  }
}

void Player::try_begin_spell() {
  if (!player_wears("COLLAR_SPELL_SUPPRESSION")) begin_spell();
}

void Player::begin_spell() {
  game::game_variable("player_phase") = 0;
  if (mana() <= 0) return;
  // The shadow stays when neither the power nor one of the three basic magics decides the kind.
  int kind = spell_kind::shadow;
  if (game::game_variable("player_power") != 0) {
    kind = spell_kind::lightning_ball;
  } else {
    const std::string& worn = game_inventory().equipped_item(equip_position::spell);
    for (int basic = spell_kind::ice; basic <= spell_kind::fire; ++basic)
      if (worn == spell_item(basic)) kind = basic;
  }
  // A shadow costs 4 when cast, so with 3 or less its charge does not begin. The lightning ball
  // under the power can begin with 1.
  if (kind == spell_kind::shadow && mana() <= 3) return;
  spell = kind;
  cast_timer = 0;
  cast_mode = cast_mode::charging;
}

void Player::charging_step() {
  cast_timer = wrapping_add(cast_timer, 1);
  if (cast_timer % 4 == 3) {
    // At 3, 7, 11 and so on a fitting ring adds a second tick, so 16 is reached after 12 ticks.
    // The step from 15 lands on 16 before the test below, so the equality is not jumped over.
    // Grown kinds have no ring here, so the rest of a strong charge runs at plain speed: 60 ticks
    // in all instead of 64.
    if (const char* ring = charging_ring(spell); ring && player_wears(ring)) cast_timer = wrapping_add(cast_timer, 1);
  }
  if (cast_timer == basic_charge_ticks) {
    if (mana() < (spell == spell_kind::shadow ? strong_cost : basic_cost)) {
      release_spell();
      return;
    }
    // A basic magic that grows keeps charging, ice 0 as cold blast 3 for example. The shadow and
    // the power's lightning ball lie above fire in number, so they are charged at this point
    // already.
    if (mana() > 3 && spell <= spell_kind::fire && player_holds(spell_item(spell)) >= 2) {
      spell += 3;
    } else {
      cast_mode = cast_mode::charged;
      cast_timer = 0;
    }
  }
  if (cast_timer > strong_charge_ticks) {
    cast_mode = cast_mode::charged;
    cast_timer = 0;
  }
}

// What a release gives depends on kind, state and time. A grown spell let go at a timer of 17 to
// 63 falls back to its basic kind, fire beam 5 to fire 2, for 1 mana; once charged it costs 4. A
// shadow let go before it is charged is cancelled.
void Player::release_spell() {
  if (cast_mode != cast_mode::charging && cast_mode != cast_mode::charged) return;
  const bool charged = cast_mode == cast_mode::charged;
  const bool held_long = cast_timer > basic_charge_ticks;
  if (spell == spell_kind::shadow) {
    if (charged)
      cast(strong_cost);
    else
      cancel_spell();
  } else if (spell >= spell_kind::cold_blast) {
    if (charged) {
      cast(strong_cost);
    } else if (held_long) {
      spell -= 3;
      cast(basic_cost);
    } else {
      cancel_spell();
    }
  } else if (charged || held_long) {
    cast(basic_cost);
  } else {
    cancel_spell();
  }
}

// Mana is paid here, 8 ticks before the spell goes off, so a spell cut off by her death in between
// is still paid for.
void Player::cast(int cost) {
  // Never below 0: a spell cast under "player_power" may cost more than
  // she has.
  mana() = static_cast<int>(std::max<std::int64_t>(0, std::int64_t{mana()} - cost));
  cast_mode = cast_mode::casting;
  cast_timer = 0;
}

void Player::cancel_spell() {
  spell = spell_kind::ice;
  cast_mode = cast_mode::recovering;
  cast_timer = 0;
}

void Player::casting_step() {
  // Traced before the timer moves on, so the beam can burn at timer values 9 to 31. With one frame
  // per update, two or three of these 23 ticks fall on an eighth frame.
  if (spell == spell_kind::fire_beam) trace_fire_beam();
  cast_timer = wrapping_add(cast_timer, 1);
  if (cast_timer == go_off_tick) {
    go_off();
    if (spell != spell_kind::fire_beam) {
      cast_mode = cast_mode::recovering;
      cast_timer = 0;
      return;
    }
  }
  if (cast_timer >= cast_ticks) {
    cast_mode = cast_mode::recovering;
    cast_timer = 0;
  }
}

void Player::go_off() {
  // Asked as the spell leaves: what counts is whether her head is under water now, not when she
  // began to charge.
  const bool water = head_in_water();
  switch (spell) {
    case spell_kind::ice:
      launch_missile("SNOWBALL", water ? 5 : 10);
      play("spell0");
      break;
    case spell_kind::electrical:
      play("zappp");
      if (water) {
        const int r = static_cast<int>(game::random(4));
        launch_minor_spark(r);
        launch_minor_spark(r + 4);
      } else {
        launch_missile("SPARK", 10);
      }
      break;
    case spell_kind::fire:
      // Water puts the dart out; the mana is spent.
      if (water) break;
      launch_missile("FLAME_DART", 8);
      play("bangsht");
      break;
    case spell_kind::cold_blast:
      launch_missile(aim == player_aim::up ? "VERT_COLD_BLAST" : "HORIZ_COLD_BLAST", water ? 2 : 5);
      play("spell1");
      break;
    case spell_kind::lightning_ball:
      if (water) {
        for (int d = 0; d < 8; ++d) launch_minor_spark(d);
      } else {
        launch_missile("LIGHTNING_BALL", 4);
      }
      play("lightning");
      break;
    case spell_kind::fire_beam:
      if (!water) play("fire00");
      break;
    default:
      play("low_twang");
      launch_missile("DARK_BOLT", 10);
      break;
  }
}

void Player::launch_missile(const std::string& type, int speed) {
  int dx = 0, dy = 0;
  // The aims ahead and into_door both fire the way she faces.
  if (aim == player_aim::up)
    dy = -speed;
  else if (aim == player_aim::down)
    dy = speed;
  else
    dx = facing_right() ? speed : -speed;
  spawn_missile(type, launch_world_x(), launch_world_y(), dx, dy, 0, 0, alignment());
}

void Player::launch_minor_spark(int dir) {
  dir &= 7;
  const int dx = direction::dx[dir], dy = direction::dy[dir];
  // A diagonal moves along both axes, and 6 on each makes 6 x 1.41, about 8.5, near the 8 of a
  // straight spark.
  const int k = dx != 0 && dy != 0 ? 6 : 8;
  spawn_missile(minor_sparks[static_cast<std::size_t>(dir)], pixel_x(), pixel_y() + 16, dx * k, dy * k,
                20 * sign(dx), 38 * sign(dy), alignment());
}

void Player::trace_fire_beam() {
  const int x = launch_world_x(), y = launch_world_y();
  const int dir = aim == player_aim::up ? direction::up : aim == player_aim::down ? direction::down : facing;
  placeholder probe(x, y);
  int reach = 0;
  while (reach < beam_probe_reach) {
    const int step = std::min(beam_probe_step, beam_probe_reach - reach);
    // A move shorter than asked means the way is blocked. With a wall 100 pixels off the probe
    // goes 256 + 256 + 256 + 32 = 800 eighths, and beam_length becomes 100.
    const int moved = probe.move(dir, step);
    reach += moved;
    if (moved < step) break;
  }
  beam_length = reach / 8;
  if (game::frame_counter() % 8 != 0 || cast_timer <= go_off_tick) return;
  // From (200, 100) facing right with a length of 100, the box runs from 196 to 304 across and
  // from 96 to 104 down.
  int left = x - beam_margin, top = y - beam_margin, right = x + beam_margin, bottom = y + beam_margin;
  switch (dir) {
    case direction::up: top -= beam_length; break;
    case direction::down: bottom += beam_length; break;
    case direction::left: left -= beam_length; break;
    default: right += beam_length; break;
  }
  // The box begins 4 pixels behind the launch point and can take in the heroine herself, who is
  // left out.
  for (const object_ptr& obj : game::objects_in_pixel_rect(left, top, right, bottom))
    if (obj.get() != this) static_cast<entity&>(*obj).take_damage(beam_damage, damage_fire);
}

bool Player::accumulate_charge(int amount) {
  cast_timer = wrapping_add(cast_timer, amount);
  const int limit = std::min(charge_limit, most_charge_levels);
  const auto stopped = [&] { return beam_length > limit || mana() <= 0; };
  bool added = false;
  // One call can add several levels, and stopped is asked afresh before each, so mana does not
  // drop below 0. With a limit of 3, 5 mana, no level yet and a timer of 390, an amount of 420
  // gives 810: two levels for 2 mana.
  while (cast_timer / charge_per_level > beam_length && !stopped()) {
    ++beam_length;
    --mana();
    added = true;
  }
  if (!stopped()) return added;
  cast_timer = 0;
  // No level at all, as when mana is 0 from the start, returns her to idle and gives false;
  // otherwise she is charged and the result is true.
  cast_mode = beam_length == 0 ? cast_mode::idle : cast_mode::charged;
  return cast_mode != cast_mode::idle;
}

void Player::emit_charge_particles() {
  if (spell <= 0 || spell >= static_cast<int>(charge_particles.size())) return;
  const char* type = charge_particles[static_cast<std::size_t>(spell)];
  // The charge stops one level past its limit; a stored length beyond that
  // is no charge level.
  const int level = std::clamp(beam_length, 0, most_charge_levels + 1);
  // At level 3 the range is 25, so a random 0 to 24 less 12 spreads each axis from -12 to 12.
  const auto spread = static_cast<unsigned>(8 * level + 1);
  for (int i = 0; i < level; ++i) {
    const int dx = static_cast<int>(game::random(spread)) - 4 * level;
    const int dy = static_cast<int>(game::random(spread)) - 4 * level;
    game::add_object(create_particle(type, launch_world_x(), launch_world_y(), dx, dy, object_ptr(this)));
  }
}

}  // namespace corvane::vantrel
