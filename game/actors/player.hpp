// The heroine in the side-view rooms: walking along slopes, jumping,
// falling, crouching, going through doors, talking to what she touches and
// leaving the room over its edges; she drowns without the breathing
// medallion and takes damage lessened by her rings, her resistance and, for
// cold, her radiance. She fights with spells only (player_spells.cpp). Her
// life and mana are the game state's counters, not fields of hers.
// Positions in 1/8 pixel, speeds in 1/8 pixel per tick.
#pragma once

#include <string>
#include <vector>

#include "game/world/creature.hpp"

namespace corvane::vantrel {

class actor_services;

// The heroine's body states; each picks a row of her sprite set.
namespace player_pose {
inline constexpr int standing = 0;
inline constexpr int walking = 1;
inline constexpr int walking_downhill = 2;
inline constexpr int walking_uphill = 3;
inline constexpr int rising = 4;
inline constexpr int falling = 5;
inline constexpr int entering_door = 6;
inline constexpr int crouched = 7;
inline constexpr int rising_from_crouch = 8;
inline constexpr int crouching = 9;
inline constexpr int hard_landing = 10;
inline constexpr int count = 11;
}  // namespace player_pose

// Where she looks; into_door also after she used a door or an object.
namespace player_aim {
inline constexpr int ahead = 0;
inline constexpr int up = 1;
inline constexpr int down = 2;
inline constexpr int into_door = 3;
}  // namespace player_aim

// The spell state.
namespace cast_mode {
inline constexpr int idle = 0;
inline constexpr int charging = 1;
inline constexpr int charged = 2;
inline constexpr int casting = 3;
inline constexpr int recovering = 4;
}  // namespace cast_mode

// The spell kinds: the three basic magics, their stronger forms (basic + 3)
// and the shadow.
namespace spell_kind {
inline constexpr int ice = 0;
inline constexpr int electrical = 1;
inline constexpr int fire = 2;
inline constexpr int cold_blast = 3;
inline constexpr int lightning_ball = 4;
inline constexpr int fire_beam = 5;
inline constexpr int shadow = 6;
}  // namespace spell_kind

class Player final : public creature {
 public:
  // The empty object the savegame factory fills.
  Player() = default;
  // At pixel (x, y) facing right (2) or left (6), everything else at rest;
  // her radiance is the game variable "player_radiance".
  Player(int x, int y, int facing);

  // The creature part, then vx, vy, pose, pose_timer, facing, spell,
  // charge_limit, beam_length, submerged_ticks, cast_timer, cast_mode, aim.
  void serialize(serializer& out) const override;
  // Streams up to version 2 hold no pose and no spell state, up to 3 no
  // aim, up to 9 no charge limit and beam length: those read as 0. A pose,
  // aim, spell, spell state or facing outside its range, or a speed beyond
  // max_stored_speed, fails with deserializer::value_out_of_range.
  void deserialize(deserializer& in) override;

  // "hp" and "mp" are the game's life and mana; the rest is the creature's.
  value call_method(qstring name, const std::vector<value>& args) override;
  void set_attribute(qstring name, value v) override;

  // Her layers and, while it is shown, the magic cross, in her own colours
  // whatever override the level is drawn with.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  void update() override;
  bool can_be_damaged(int damage_type) const override;
  void take_damage(int amount, int damage_type) override;
  int z_order() const override { return 12; }
  // 32 x 48 young (chapter below 2), 32 x 56 grown, 32 x 32 crouched; the
  // position stays 48 pixels above her feet.
  int width() const override;
  int height() const override;
  int corner_cut() const override { return 8; }
  int hot_spot_x() const override { return geometry().hot_x; }
  int hot_spot_y() const override;
  box_geometry geometry() const override;
  collision_answers collision() const override { return collision_answers_of(*this); }
  int sprite_width() const override { return sprite_size; }
  int sprite_height() const override { return sprite_size; }
  int sprite_hot_spot_x() const override { return sprite_size / 2; }
  int sprite_hot_spot_y() const override;
  bool always_active() const override { return true; }
  int alignment() const override { return 1; }
  std::vector<sprite_layer> appearance() const override;
  bool facing_right() const override { return facing == 2; }
  // She stays in the world, in pieces, until the game notices is_dead.
  void on_death() override {}
  bool is_dead() const override;

  // The pixel of her right-facing sprite frame where spells leave and the
  // charge glows, for the pose, the aim and the spell state.
  int launch_point(bool want_x) const;
  int launch_x() const { return launch_point(true); }
  int launch_y() const { return launch_point(false); }
  // The same in level pixels, mirrored when she faces left.
  int launch_world_x() const;
  int launch_world_y() const;

  // Select held without a speech bubble while no spell is charged or cast.
  bool magic_cross_shown() const;
  // Her head's cell is water (32 pixels lower when crouched).
  bool head_in_water() const;
  // The aim for the y axis ya (-1 up, 1 down), 0 while a bubble or the
  // cross is shown.
  void update_aim(int ya);

  // The spell step, once per update.
  void update_spell();
  // begin_spell unless "COLLAR_SPELL_SUPPRESSION" is worn.
  void try_begin_spell();
  // Ends "player_phase"; with mana, starts charging the worn magic's kind.
  void begin_spell();
  // Casts a charged spell (or a basic one held past 16 ticks), else
  // cancels; only while charging or charged.
  void release_spell();
  // A missile of the type from the launch point toward her aim, speed in
  // pixels per tick; nothing when the launch point lies inside a wall.
  void launch_missile(const std::string& type, int speed);
  // The small spark of direction dir (0 up, clockwise) from 16 pixels below
  // her position, pushed 20 pixels sideways and 38 up or down first.
  void launch_minor_spark(int dir);
  // The fire beam's reach from the launch point into beam_length, and on
  // every eighth frame once the cast is past its first 8 ticks its burn.
  void trace_fire_beam();
  // The glow of the spell being charged, at (x, y) in the sprite frame.
  void add_charge_layer(std::vector<sprite_layer>& layers, int x, int y) const;
  // The beam's head and its 16-pixel pieces from launch point (x, y) of
  // the sprite frame out to beam_length.
  void add_fire_beam_layers(std::vector<sprite_layer>& layers, int x, int y) const;

  // Charge levels counted in beam_length, up to charge_limit (at most 9),
  // one mana each. Adds amount to cast_timer and a level for each whole 400
  // beyond the current one; at the limit or without mana the charge stops
  // (cast_timer 0, charged, or idle without a level). True when a level was
  // added, or when it stopped, whether it stopped charged.
  bool accumulate_charge(int amount);
  // One particle of the spell's charge type per charge level, flying off
  // the launch point and keeping her alive; none for spell 0.
  void emit_charge_particles();

  static constexpr int sprite_size = 64;
  // Far beyond any speed she reaches (top speed 56, falls at 128): a stored
  // speed above it would make her walk for ever.
  static constexpr int max_stored_speed = 1024;
  // The fire beam reaches at most this many pixels; a longer stored one
  // would draw a piece per 16 of them.
  static constexpr int longest_fire_beam = 640;

  // Every field may be set by the tests; the ranges are those the stream
  // reader enforces.
  int pose = player_pose::standing;    // 0 to 10
  int aim = player_aim::ahead;         // 0 to 3
  int cast_mode = cast_mode::idle;     // 0 to 4
  int spell = spell_kind::ice;         // 0 to 6
  int charge_limit = 0;
  // The fire beam's reach in pixels while it burns; the charge level for
  // the charge-level operations.
  int beam_length = 0;
  // Ticks in the current timed pose; ticks of falling.
  int pose_timer = 0;
  int cast_timer = 0;  // ticks in the current cast_mode
  int vx = 0;          // positive right
  int vy = 0;          // positive down
  int facing = 2;      // 2 right or 6 left
  int submerged_ticks = 0;

 private:
  // This tick's steering: the axes and jump, zero while a bubble shows or
  // the magic cross takes the directions.
  struct steering {
    int xa = 0;
    int ya = 0;
    bool jump = false;
  };

  // Update steps (player_movement.cpp).
  void step();
  // Her box follows her pose and her age, which change without a move:
  // tells the area queries when the box they hold is no longer hers.
  void file_box_afresh();
  void count_down_powers(bool& speed_boost);
  steering read_steering();
  void breathe();
  // False when the update ended inside the step.
  bool pose_step(const steering& in, int top_speed);
  void ground_step(const steering& in, int top_speed);
  void air_step(const steering& in, int top_speed);
  void ground_actions(const steering& in);
  void up_test(const steering& in);
  bool enter_door_tick();
  void leave_over_edges();
  int top_speed(bool speed_boost) const;

  // Spell steps (player_spells.cpp).
  void charging_step();
  void casting_step();
  void go_off();
  void cast(int cost);
  void cancel_spell();

  // Chapter 2 and above: the grown heroine's sprites and size.
  bool grown() const;

  // A speech bubble holds her still and her spells back.
  static bool bubble_on_screen();
  // The sound at her, at full volume.
  void play(const char* sound) const;
};

// The heroine's inventory, by item name; a name the item table lacks throws
// std::runtime_error "Illegal item name: '<name>'".
bool player_wears(const std::string& item);
int player_holds(const std::string& item);

// With the game variable "player_shadow" not 0, asks the services for the
// monster "cre0704b" at her pixel position with that value and adds it.
void spawn_player_shadow(const entity& player, actor_services& services);

}  // namespace corvane::vantrel
