// A poison-gas cloud: after a while it hurts whatever stands inside it,
// every eighth tick, then it vanishes. Only saved games hold them.
#pragma once

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class cloud : public entity {
 public:
  // The empty object the savegame factory fills.
  cloud() = default;
  cloud(int x, int y, int size) : entity(x, y, -1), size(size) {}

  // The entity part, age, size.
  void serialize(serializer& out) const override;
  void deserialize(deserializer& in) override;

  // The box filled with a translucent green, darker under water.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  void update() override;
  int z_order() const override { return 32; }
  int width() const override;
  int height() const override { return 64; }
  bool is_queryable() const override { return false; }

  int age = 0;  // ticks since creation
  // Widens the box: (size + 4) x 16 pixels; a size of s hurts on the ticks
  // 32, 40, ..., 32s + 32 and vanishes at 32s + 64.
  int size = 0;
};

// A cloud at pixel (x, y), added to the world.
void create_cloud(int x, int y, int size);

}  // namespace corvane::vantrel
