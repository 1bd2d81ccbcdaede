// Short-lived decoration: blood drops, gibs. A particle flies, slows by
// friction, falls, bounces off what stops it, animates with its age and
// fades out before its lifetime ends. It damages nothing and is never hit.
#pragma once

#include <string>

#include "game/actors/particle_types.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel {

class particle final : public entity {
 public:
  // The empty object the savegame factory fills.
  particle() = default;
  // At pixel (x, y), moving (dx, dy) eighth pixels per tick, keeping
  // `attached` alive while the particle lives.
  particle(const particle_type& type, int x, int y, int dx, int dy, const entity_ptr& attached);

  // The entity part, the type's name, dx, dy, age, then attached.
  void serialize(serializer& out) const override;
  // The type's name must be in the table, as in create_particle.
  void deserialize(deserializer& in) override;

  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Age, friction, gravity, then the horizontal and the vertical move, each
  // bouncing when it is blocked at once.
  void update() override;
  void drop_references() override { attached_.reset(); }
  void append_held(std::vector<object*>& out) const override {
    if (attached_) out.push_back(attached_.get());
  }
  int z_order() const override { return type_->z; }
  // The single pixel at the position; the tile is centred on it.
  int width() const override { return 1; }
  int height() const override { return 1; }
  // Half the pixel, rounded down, without asking width() and height() again.
  int hot_spot_x() const override { return 0; }
  int hot_spot_y() const override { return 0; }
  box_geometry geometry() const override { return geometry_of(*this); }
  collision_answers collision() const override { return collision_answers_of(*this); }
  int sprite_width() const override;
  int sprite_height() const override;
  int sprite_hot_spot_x() const override { return sprite_width() / 2; }
  int sprite_hot_spot_y() const override { return sprite_height() / 2; }
  bool is_queryable() const override { return false; }

  const particle_type& type() const { return *type_; }
  int dx() const { return dx_; }
  int dy() const { return dy_; }
  int age() const { return age_; }
  const entity_ptr& attached() const { return attached_; }

 private:
  // The translucency flags for the particle's age.
  int fade_flags() const;

  // Never null once made or read; the record lives for the process.
  const particle_type* type_ = nullptr;
  int dx_ = 0;
  int dy_ = 0;
  int age_ = 0;
  // Kept alive for the particle's lifetime; its behaviour never reads it.
  entity_ptr attached_;
};

// A new particle of the named type, not yet in the world; the table is read
// on first use. std::runtime_error "Illegal particle type: '<type>'" for a
// name the table lacks.
object_ptr create_particle(const std::string& type, int x, int y, int dx, int dy, const object_ptr& attached);

}  // namespace corvane::vantrel
