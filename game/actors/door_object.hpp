// A door drawn from the "door" tile set, standing in the level as an
// object. (The level's own doors belong to its map and draw from "doors".)
// Only saved games hold them.
#pragma once

#include <string>

#include "game/ui/tile_ref.hpp"
#include "game/world/entity.hpp"

namespace corvane::vantrel {

class door : public entity {
 public:
  // The empty object the savegame factory fills.
  door() = default;
  door(int x, int y, int flag_id, int frame, bool always_drawn, std::string text_1, int number,
       std::string text_2);

  // The entity part, the appearance (set name and frame), always_drawn as
  // one byte, text_1, number, text_2, countdown.
  void serialize(serializer& out) const override;
  void deserialize(deserializer& in) override;

  // Hidden while the countdown runs, unless always drawn.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  // Counts down to 0.
  void update() override;
  int z_order() const override { return 0; }
  int width() const override { return 32; }
  int height() const override { return 64; }

  tile_ref appearance;
  bool always_drawn = false;
  // Kept and saved; the door itself never reads them.
  std::string text_1;
  int number = 0;
  std::string text_2;
  int countdown = 0;  // ticks
};

// A door with countdown 0; the caller adds it to the world.
object_ptr create_door(int x, int y, int flag_id, int frame, bool always_drawn, const std::string& text_1,
                       int number, const std::string& text_2);

}  // namespace corvane::vantrel
