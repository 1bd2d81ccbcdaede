// The one game object behind every enemy, boss and scripted character: a
// creature whose current state's description (monster_desc.hpp) decides its
// box, flags, resistances, touch damage, music and look, and whose event
// scripts drive it. Speeds are in 1/16 pixel per tick (moves are twice
// that in 1/8 pixel); distances given by scripts are in pixels.
#pragma once

#include <string>
#include <vector>

#include "game/actors/monster_desc.hpp"
#include "game/world/creature.hpp"

namespace corvane::vantrel {

class Monster final : public creature {
 public:
  // The empty object the savegame factory fills.
  Monster() = default;
  // At pixel (x, y) with the flag id, in state 0 with 1 hp, facing right;
  // no event has run.
  Monster(const MonsterDesc& type, int x, int y, int flag_id);

  // The creature part, the type's name, hp, max_hp, dir, dy, state, frame,
  // speed, aux0, aux1, breath.
  void serialize(serializer& out) const override;
  // The same, and the older streams' layouts; runs no event. A type name
  // that is no plain word or a state outside 0 to 15 fails "deserialized
  // value out of range"; the type's own load failures pass out.
  void deserialize(deserializer& in) override;

  // The attributes and methods of monster_script.cpp, else the creature's.
  value call_method(qstring name, const std::vector<value>& args) override;
  void set_attribute(qstring name, value v) override;

  // The creature's drawing of the layers, then the "draw" event.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // The boss bar, stacked below the bars of the bosses drawn before.
  void draw_hud() override;
  // The creature's tick, then, unless death or cold keep it still: the
  // frame count, breath, touch damage and the "update" event.
  void update() override;
  void drop_references() override { aux0 = aux1 = value(); }
  void append_held(std::vector<object*>& out) const override;
  bool can_be_damaged(int damage_type) const override;
  bool is_solid() const override { return desc().has(monster_flag::solid); }
  bool is_ceiling_crawler() const override { return desc().has(monster_flag::ceiling_crawler); }
  // Radiance against cold, immunity, vulnerability, resistance; then a hit
  // ("damage" 0) or death ("damage" 1, then the dying state, the custom
  // death or gibs).
  void take_damage(int amount, int damage_type) override;
  // Runs "interact"; true when the state has a handler for it.
  bool interact() override;
  // Runs "notify" with the choice as arg and the code as event_a.
  void notify(int code, int choice) override;
  int z_order() const override { return type_->z; }
  int width() const override { return desc().width; }
  int height() const override { return desc().height; }
  int corner_cut() const override { return desc().corner_cutoff; }
  int hot_spot_x() const override { return desc().x_offset; }
  int hot_spot_y() const override { return desc().y_offset; }
  box_geometry geometry() const override { return geometry_of(*this); }
  collision_answers collision() const override { return collision_answers_of(*this); }
  int speech_offset_x() const override { return dir != 0 ? desc().speech_x : -desc().speech_x; }
  int speech_offset_y() const override { return desc().speech_y; }
  bool can_leave_room() const override { return !desc().has(monster_flag::no_leave); }
  const object_music& music() const override { return desc().music; }
  bool always_active() const override { return desc().has(monster_flag::always_active); }
  int alignment() const override { return desc().alignment; }

  std::vector<sprite_layer> appearance() const override;
  bool facing_right() const override { return dir != 0; }
  // Clears the flag, runs "death", and rewards a wearer of "RING_REAPER".
  void on_death() override;
  bool is_dead() const override { return hp == 0; }
  bool has_green_blood() const override { return desc().green_blood; }

  // The current state's handler for the event.
  bool fire_event(int event, const value& arg, int a = 0, int b = 0, const frame_view* view = nullptr);
  // The "state" attribute: nothing for the current state; else v & 15
  // after the transition's events, with frame 0.
  void set_state(int v);
  // One tick of falling; true when the monster stands on something or its
  // fall was blocked. dy is not reset on landing.
  bool apply_gravity();

  const MonsterDesc& type() const { return *type_; }
  int state() const { return state_; }
  const MonsterStateDesc& desc() const { return *type_->states[static_cast<std::size_t>(state_)]; }
  // 1/16 pixel per tick, signed by the facing.
  int dx() const;

  int hp = 1;  // 0: dead
  int max_hp = 0;
  int dir = 1;  // non-zero faces right
  int dy = 0;
  int frame = 0;  // ticks in the state; the animation frame
  int speed = 0;
  value aux0, aux1;  // free for the scripts
  int breath = 0;    // ticks in water, up to 32

 private:
  void breathe();
  void deal_touch_damage();
  void die(int damage_type);

  // Owned by the type cache, for the process; set once made or read.
  const MonsterDesc* type_ = nullptr;
  int state_ = 0;  // 0 to 15
};

// A monster of the type at pixel (x, y) after its "init" event ran with arg
// (max_hp is then its hp); the caller adds it to the world. The type's load
// failures pass out and no monster is made.
object_ptr create_monster_with_id(int x, int y, int flag_id, const std::string& type, const value& arg);
object_ptr create_monster(int x, int y, const std::string& type, const value& arg);

}  // namespace corvane::vantrel
