// A shard of cold: it flies off, slows by 1/32 of its speed a tick, melts
// away over its last ticks and shatters at the first wall; an armed one
// also shatters on the first thing cold can hurt. Only saved games hold
// them.
#pragma once

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class frost_particle : public entity {
 public:
  // The empty object the savegame factory fills.
  frost_particle() = default;
  // At pixel (x, y), flying (dx, dy) 1/256 pixel per tick for `life` ticks,
  // for the side `alignment` (0: it hurts everything).
  frost_particle(int x, int y, int dx, int dy, int life, bool armed, int alignment)
      : entity(x, y, -1), dx(dx), dy(dy), life(life), armed(armed), alignment_(alignment) {}

  // The entity part, dx, dy, life, armed, alignment.
  void serialize(serializer& out) const override;
  // Streams below version 11 hold no alignment.
  void deserialize(deserializer& in) override;

  // Fading with the life left over its last 31 ticks.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Life, friction, the horizontal and the vertical move, then the hit.
  void update() override;
  int z_order() const override { return 20; }
  int width() const override { return 8; }
  int height() const override { return 8; }
  bool is_queryable() const override { return false; }
  int alignment() const override { return alignment_; }

  // The alpha the shard is drawn with.
  int alpha() const;

  int dx = 0, dy = 0;  // 1/256 pixel per tick
  int life = 0;        // ticks left
  bool armed = false;  // hurts what it touches

 private:
  int alignment_ = 0;
};

// A shard at pixel (x, y) flying toward direction (0 to 7, clockwise from
// up) with a random spread, added to the world. The strength, taken into 1
// to 8, sets its speed and its life (8 ticks a point).
void create_frost_particle(int x, int y, int direction, int strength, bool armed, int alignment);

}  // namespace corvane::vantrel
