// The base of the living actors, the heroine and the monsters: a sprite of
// layers, a timed status effect left by elemental damage (a tint while it
// lasts, a shattering or burning death when the creature dies of it), a
// burning aura that hurts what touches it and shows as a glow, damage from
// burning floor, and gory death into particle pieces.
#pragma once

#include <string>
#include <vector>

#include "game/ui/tile_ref.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel {

// Damage types; sets of them are masks 1 << type.
inline constexpr int damage_cold = 0;
inline constexpr int damage_electrical = 1;
inline constexpr int damage_light = 2;
inline constexpr int damage_physical = 3;
inline constexpr int damage_drowning = 4;
inline constexpr int damage_acid = 5;
inline constexpr int damage_fire = 6;
inline constexpr int damage_dark = 7;
inline constexpr int damage_gas = 8;

// One picture of a creature's sprite.
struct sprite_layer {
  tile_ref tile;
  int x_offset = 0;  // pixels from the sprite's left edge
  int y_offset = 0;  // pixels from the sprite's top edge
  int frame = 0;     // shown modulo the tile's frame count
  // The status tint and the aura's glow apply to this layer.
  bool effects = false;
};

class creature : public entity {
 public:
  // The empty object the savegame factory fills.
  creature() = default;
  // At pixel (x, y), no status, no aura.
  creature(int x, int y, int flag_id);

  // The entity part, then status_kind, status_timer, radiance.
  void serialize(serializer& out) const override;
  // Streams of version 5 or lower hold no status, those up to 11 no
  // radiance; what is not read stays 0.
  void deserialize(deserializer& in) override;

  // "radiance" reads and sets the aura; everything else is the entity's.
  value call_method(qstring name, const std::vector<value>& args) override;
  void set_attribute(qstring name, value v) override;

  // The layers in order, tinted by the status and mirrored when facing
  // left, each through the water-aware tile draw; then the glow.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // The aura's burn and decay, the status countdown (and for a dead
  // creature the delayed death), then burning floor.
  void update() override;

  virtual std::vector<sprite_layer> appearance() const { return {}; }
  // False mirrors the sprite horizontally.
  virtual bool facing_right() const { return true; }
  // Called once, when the creature dies.
  virtual void on_death() {}
  virtual bool is_dead() const { return false; }
  virtual bool has_green_blood() const { return false; }

  // The visible reaction to a hit: blood for physical damage, a bubble for
  // drowning, otherwise a tint of amount x 4 ticks replacing the last one.
  void apply_effect(int kind, int amount);
  // Death by damage of that kind: cold, light, acid, fire, dark and gas
  // shatter or burn 32 ticks later (update finishes it); any other kind
  // splits the creature into gibs at once.
  void gib(unsigned kind);
  // Covers the collision box with particles wherever the sprite is opaque:
  // 16-, 8- and 4-pixel cells, each solid when its four corners are; pieces
  // fly outwards from the position by `factor`, with some random spread.
  void split_into_pieces(const std::string& small_type, const std::string& other_type, int factor);
  // Whether some layer is opaque at level pixel (px, py).
  bool sprite_opaque_at(int px, int py) const;

  int status_timer() const { return status_timer_; }
  // A dead creature's delayed death comes on the tick after the timer is 1.
  void set_status_timer(int ticks) { status_timer_ = ticks; }
  int status_kind() const { return status_kind_; }
  int radiance() const { return radiance_; }
  void set_radiance(int r) { radiance_ = r; }

 private:
  bool opaque_at(const std::vector<sprite_layer>& layers, int px, int py) const;
  bool cell_solid(const std::vector<sprite_layer>& layers, int x, int y, int size) const;
  void spawn_piece(const std::string& type, int px, int py, int factor);
  void die_of_status();

  // Ticks left of the status effect; 0 = none.
  int status_timer_ = 0;
  // Its damage type; a value outside 0 to 8 tints nothing.
  int status_kind_ = 0;
  // Strength of the aura; falls by 1 per tick while not 0.
  int radiance_ = 0;
};

}  // namespace corvane::vantrel
