// A dead body left in a room: one picture that slides, slows down on the
// ground, falls, and floats up in water. It never takes damage, never dies
// by itself and is not solid. Speeds are in 1/16 pixel per tick (moves are
// twice that in 1/8 pixel).
#pragma once

#include "game/ui/tile_ref.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel {

class Corpse : public entity {
 public:
  // The empty object the savegame factory fills.
  Corpse() = default;
  // At pixel (x, y) with the flag id; the caller adds it to the world.
  Corpse(int x, int y, int dx, int dy, const tile_ref& appearance, int flag_id)
      : entity(x, y, flag_id), appearance(appearance), dx(dx), dy(dy) {}

  // The entity part, dx, dy, then the picture's set and index (its flags
  // are not kept).
  void serialize(serializer& out) const override;
  void deserialize(deserializer& in) override;

  // The picture, animated by the game's frame counter, water-aware.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // The slide, slowing while it rests on something; then falling, or
  // rising in water, down a slope by the diagonals.
  void update() override;
  // The tile size of the picture's set.
  int width() const override;
  int height() const override;

  tile_ref appearance;
  int dx = 0;
  int dy = 0;

 private:
  void slide();
  void fall_or_float();
};

}  // namespace corvane::vantrel
