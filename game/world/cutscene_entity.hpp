// The actor of a cutscene: a sprite with a velocity that lives only while
// the scene plays. Its class is not registered for saving, and auto-save is
// off during a cutscene, so an actor never reaches a saved game.
#pragma once

#include <string>

#include "game/ui/tile_ref.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel {

class Entity : public entity {
 public:
  // At pixel (x, y) with no flag id; frame 0, speech offset 0.
  Entity(int id, int x, int y, const tile_ref& appearance, int velocity_x, int velocity_y, int z);

  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Moves by the velocity in whole pixels and advances the frame.
  void update() override;
  int z_order() const override { return z; }
  // The position is the sprite's top-left corner.
  int hot_spot_x() const override { return 0; }
  int hot_spot_y() const override { return 0; }
  bool always_active() const override { return true; }

  // Offset from the position to where speech bubbles attach, clamped_to_world.
  int speech_x = 0;
  int speech_y = 0;
  // Number of the actor's name in the cutscene's name table.
  int id;
  tile_ref appearance;
  // Pixels per tick, clamped_to_world by the commands that set them.
  int velocity_x;
  int velocity_y;
  // Animation frame: +1 per tick, 0 again on a new appearance.
  int frame = 0;
  int z;
};

}  // namespace corvane::vantrel
