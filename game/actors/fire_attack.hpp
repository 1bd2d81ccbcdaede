// A column of flame standing on the ground: it rises and sinks, and after
// 12 ticks kindles the next column 32 pixels on, so a wall of fire travels
// along the floor while it finds floor and room.
#pragma once

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class FireAttack : public entity {
 public:
  // The empty object the savegame factory fills.
  FireAttack() = default;
  // At pixel (x, y), the bottom row of the flame; the next column is
  // kindled toward `direction`.
  FireAttack(int x, int y, int direction) : entity(x, y, -1), direction(direction) {}

  // The entity part, height, growth, direction, age.
  void serialize(serializer& out) const override;
  void deserialize(deserializer& in) override;

  // The flame picture, `height` pixels of it.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // The next column at age 12; the height step on even ages; the burn on
  // every eighth frame.
  void update() override;
  int z_order() const override { return 19; }
  int width() const override { return 32; }
  int height() const override { return flame_height; }
  int corner_cut() const override { return 16; }
  int hot_spot_x() const override { return 16; }
  // The flame rises from the position's row.
  int hot_spot_y() const override { return flame_height - 1; }
  bool is_queryable() const override { return false; }
  bool has_changing_box() const override { return true; }

  int direction = 2;
  int flame_height = 1;  // pixels
  int growth = 1;        // height change per step
  int age = 0;           // ticks since creation
};

// A column at pixel (x, y), added to the world, then moved 32 pixels toward
// direction. False, and the column dead at once, when that move falls short
// or nothing carries it; otherwise "rumble" plays at it.
bool create_fire_attack(int x, int y, int direction);

}  // namespace corvane::vantrel
