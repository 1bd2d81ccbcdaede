// Projectiles: sparks, snowballs, flame darts. A missile flies straight or
// falls, may float up in water, dies at the first obstacle and damages
// everything it touches that can be damaged and is not on its side.
#pragma once

#include <string>

#include "game/actors/missile_data.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel {

class Missile final : public entity {
 public:
  // The empty object the savegame factory fills.
  Missile() = default;
  // At pixel (x, y) flying (dx, dy) pixels per tick, for the side
  // `alignment` (0: none). The table is read on first use; a name it lacks
  // throws std::runtime_error "Illegal missile name: '<name>'". The caller
  // adds it to the world.
  Missile(const std::string& type, int x, int y, int dx, int dy, int alignment);

  // The entity part, dx, dy, the type's name, alignment.
  void serialize(serializer& out) const override;
  // Streams below version 14 hold the type's index, below 11 no alignment.
  void deserialize(deserializer& in) override;

  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Gravity, the horizontal move, the vertical move, then the hits.
  void update() override;
  bool is_underwater_only() const override { return type().flags & missile_underwater; }
  int z_order() const override { return 20; }
  int width() const override { return turned() ? type().height : type().width; }
  int height() const override { return turned() ? type().width : type().height; }
  int corner_cut() const override { return 4; }
  int hot_spot_x() const override { return turned() ? type().hot_spot_y : type().hot_spot_x; }
  int hot_spot_y() const override { return turned() ? type().hot_spot_x : type().hot_spot_y; }
  box_geometry geometry() const override { return geometry_of(*this); }
  collision_answers collision() const override { return collision_answers_of(*this); }
  bool is_queryable() const override { return false; }
  int alignment() const override { return alignment_; }

  const missile_type& type() const { return *type_; }
  // Quarter pixels per tick.
  int dx() const { return dx_; }
  int dy() const { return dy_; }
  // The drawing flags for the direction of flight.
  int draw_flags() const;

 private:
  // A rotating type flying mainly vertically: box and hot spot exchange
  // their axes.
  bool turned() const;
  void hit_what_it_overlaps();

  int dx_ = 0;
  int dy_ = 0;
  // A record of missile_table(), which lives for the process: never null
  // once made or read. Held directly, since every box answer reads it.
  const missile_type* type_ = nullptr;
  int alignment_ = 0;
};

// The heroine's launcher: a missile as the constructor makes it, moved by
// the offsets (pixels, right then down, the second only when the first went
// all the way). Added to the world and true when both moves went all the
// way; otherwise nothing is added (something lies between the shooter and
// the launch point).
bool spawn_missile(const std::string& type, int x, int y, int dx, int dy, int offset_x, int offset_y,
                   int alignment);

}  // namespace corvane::vantrel
