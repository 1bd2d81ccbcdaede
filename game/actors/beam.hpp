// A straight ray of light or fire that monsters cast: it grows from its
// origin until it meets an obstacle and hurts everything in it, its caster
// included.
#pragma once

#include <vector>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class Beam : public entity {
 public:
  static constexpr int light = 0;
  static constexpr int fire = 1;

  // The empty object the savegame factory fills.
  Beam() = default;
  // At pixel (x, y), pointing up (0), right (2), down (4) or left (6).
  Beam(int x, int y, int kind, int direction);

  // The entity part, kind, direction, age, length.
  void serialize(serializer& out) const override;
  // A saved length is taken into 0 to max_length.
  void deserialize(deserializer& in) override;

  // 16-pixel segments from the near end, the last one flush with the far
  // end.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Ages, grows, and every eighth frame once old enough hurts what it
  // covers (a light beam that has reached the ground throws a spark).
  void update() override;
  int z_order() const override { return 21; }
  // 16 pixels across, centred on the position; `length` along the beam.
  int width() const override { return vertical() ? 16 : length; }
  int height() const override { return vertical() ? length : 16; }
  int hot_spot_x() const override;
  int hot_spot_y() const override;
  bool is_queryable() const override { return false; }
  bool has_changing_box() const override { return true; }

  bool vertical() const { return direction == 0 || direction == 4; }

  // More than a beam grows in its life (32 pixels per tick at most), so a
  // stream cannot make drawing run for ever.
  static constexpr int max_length = 1 << 16;

  int kind = light;
  int direction = 2;
  int age = 0;       // ticks since creation
  int length = 16;   // pixels from the origin along the direction
};

// Where a beam's 16-pixel pieces start along its length: every 16 pixels
// from the near end, the last one flush with the far end; none for a length
// of 0 or less.
std::vector<int> beam_piece_offsets(int length);

// A beam at pixel (x, y), added to the world.
void create_beam(int x, int y, int kind, int direction);
void create_light_beam(int x, int y, int direction);
void create_fire_beam(int x, int y, int direction);

}  // namespace corvane::vantrel
