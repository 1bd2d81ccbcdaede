// The air bubble a drowning creature breathes out: it rises a pixel per
// tick until something stops it or it leaves the water.
#pragma once

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class Bubble : public entity {
 public:
  // The empty object the savegame factory fills.
  Bubble() = default;
  // At pixel (x, y), without a flag id.
  Bubble(int x, int y) : entity(x, y, -1) {}

  void draw_subpixel(const frame_view& view, int x, int y) override;
  void update() override;
  int z_order() const override { return 24; }
  int width() const override { return 8; }
  int height() const override { return 8; }
};

}  // namespace corvane::vantrel
