// A lightning bolt: it races along a straight line 16 pixels a tick, hurts
// each object it meets once, and loses a point of strength each time it is
// stopped, dying when the last one goes. Only saved games hold them.
#pragma once

#include <vector>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

class lightning : public entity {
 public:
  // The empty object the savegame factory fills.
  lightning() = default;
  // The head at pixel (x, y), flying up (0), right (2), down (4) or left
  // (6) for the side `alignment` (0: it hurts everything).
  lightning(int x, int y, int direction, int strength, int alignment);

  // The entity part, direction, strength, alignment, origin, the objects
  // hit (a count, then references), age, stopped.
  void serialize(serializer& out) const override;
  // A saved strength is taken into 1 to max_strength.
  void deserialize(deserializer& in) override;

  // The box filled with black, then the head, the middle pieces and the
  // tail over it.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Ages, moves, then hurts what it covers and has not hurt yet.
  void update() override;
  void drop_references() override { hit.clear(); }
  void append_held(std::vector<object*>& out) const override {
    for (const entity_ptr& e : hit)
      if (e) out.push_back(e.get());
  }
  int z_order() const override { return 16; }
  // A strip 8 pixels across trailing behind the head toward the origin.
  int width() const override { return vertical() ? 8 : length(); }
  int height() const override { return vertical() ? length() : 8; }
  int hot_spot_x() const override;
  int hot_spot_y() const override;
  bool is_queryable() const override { return false; }
  // The box shrinks with the strength while the bolt stands still.
  bool has_changing_box() const override { return true; }
  int alignment() const override { return alignment_; }

  bool vertical() const { return direction == 0 || direction == 4; }
  // Pixels from the head back along the bolt: 16 per point of strength at
  // most, and never past the origin.
  int length() const;
  // Electrical damage to each object met.
  int damage() const;

  // A longer bolt than any level holds (65536 pixels), so a stream cannot
  // make drawing run for ever.
  static constexpr int max_strength = 4096;

  int direction = 2;
  int strength = 1;
  // Pixel x of the start for horizontal bolts, pixel y for vertical ones.
  int origin = 0;
  // Every object hurt, in the order it was hurt, each once; the handles keep
  // them alive while the bolt lives. Kept in order so that saves of equal
  // games are equal.
  std::vector<entity_ptr> hit;
  int age = 0;  // ticks since creation
  bool stopped = false;  // blocked at least once

 private:
  int alignment_ = 0;
};

// A bolt with its head at pixel (x, y), added to the world.
void create_lightning(int x, int y, int direction, int strength, int alignment);

}  // namespace corvane::vantrel
