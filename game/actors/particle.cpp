#include "game/actors/particle.hpp"

#include "game/actors/game_actor_services.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/direction.hpp"

namespace corvane::vantrel {

namespace {

const savegame_class<particle> particle_registration("particle");

constexpr int fade_quarter = 0x200, fade_half = 0x400;

// speed * share / divisor, truncating; in 64 bits, since saved speeds and
// the file's factors may be anything.
int scaled(int speed, int share, int divisor) {
  return static_cast<int>(static_cast<long long>(speed) * share / divisor);
}

}  // namespace

particle::particle(const particle_type& type, int x, int y, int dx, int dy, const entity_ptr& attached)
    : entity(x, y, -1), type_(&type), dx_(dx), dy_(dy), attached_(attached) {}

void particle::serialize(serializer& out) const {
  entity::serialize(out);
  out.write_string(type_->name).write_int(dx_).write_int(dy_).write_int(age_);
  out.write_object(attached_);
}

void particle::deserialize(deserializer& in) {
  entity::deserialize(in);
  std::string name;
  in.read_string(name);
  type_ = &particle_table().find(name);
  in.read_int(dx_);
  in.read_int(dy_);
  in.read_int(age_);
  in.read_entity_ref(attached_);
}

int particle::fade_flags() const {
  if (age_ >= type_->quarter_opacity_age) return fade_quarter;
  if (age_ >= type_->half_opacity_age) return fade_half;
  if (age_ >= type_->three_quarter_opacity_age) return fade_quarter | fade_half;
  return 0;
}

void particle::draw_subpixel(const frame_view& view, int x, int y) {
  game::draw_tile_ref_in_water(view, type_->appearance, x, y, age_, fade_flags(), 255);
}

void particle::update() {
  age_ = wrapping_add(age_, 1);
  if (age_ >= type_->frames) {
    mark_dead();
    return;
  }
  if (age_ % 4 == 0) {
    const int kept = 16 - type_->friction;
    dx_ = scaled(dx_, kept, 16);
    dy_ = scaled(dy_, kept, 16);
  }
  dy_ = wrapping_add(dy_, type_->gravity);
  const int bounce = type_->bounce;
  if (dx_ != 0 && move(direction::right, dx_) == 0) {
    dx_ = wrapping_negate(scaled(dx_, bounce, 8));
    dy_ = scaled(dy_, bounce, 8);
  }
  if (dy_ != 0 && move(direction::down, dy_) == 0) {
    dx_ = scaled(dx_, bounce, 8);
    dy_ = wrapping_negate(scaled(dy_, bounce, 8));
  }
}

int particle::sprite_width() const { return type_->appearance.set().tile_width(); }

int particle::sprite_height() const { return type_->appearance.set().tile_height(); }

object_ptr create_particle(const std::string& type, int x, int y, int dx, int dy, const object_ptr& attached) {
  const particle_type& kind = particle_table().find(type);
  return object_ptr(new particle(kind, x, y, dx, dy, entity_ptr(dynamic_cast<entity*>(attached.get()))));
}

object_ptr game_actor_services::create_particle(const std::string& type, int x, int y, int dx, int dy,
                                                const object_ptr& attached) {
  return vantrel::create_particle(type, x, y, dx, dy, attached);
}

}  // namespace corvane::vantrel
