// The boats and dragons that wait on the overland map for the overland
// player: each fills one cell, and the player boards or mounts it there
// (the object then leaves the world) and leaves a new one behind where it
// gets off.
#pragma once

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class boat : public entity {
 public:
  // The empty object the savegame factory fills.
  boat() = default;
  // At pixel (x, y), without a flag id.
  boat(int x, int y) : entity(x, y, -1) {}

  void draw_subpixel(const frame_view& view, int x, int y) override;
  int z_order() const override { return 0; }
  bool always_active() const override { return true; }
};

class dragon : public entity {
 public:
  // The empty object the savegame factory fills.
  dragon() = default;
  // At pixel (x, y), without a flag id.
  dragon(int x, int y) : entity(x, y, -1) {}

  // A green 32 x 32 square.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  int z_order() const override { return 1; }
  bool always_active() const override { return true; }
};

}  // namespace corvane::vantrel
