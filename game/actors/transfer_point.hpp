// An exit of the overland map: an invisible object on one cell that sends
// the overland player to a level entry when the player moves onto the
// cell. A ground point serves the player on foot, a flying one the player
// on the dragon; the side the cell is entered from picks the target.
// Only saved games hold them.
#pragma once

#include <array>
#include <vector>

#include "game/actors/overland_exit.hpp"
#include "game/world/entity.hpp"
#include "game/world/level.hpp"

namespace corvane::vantrel {

class transfer_point : public entity, public overland_exit {
 public:
  // The empty object the savegame factory fills.
  transfer_point() = default;
  // At pixel (x, y). The slots are filled from the targets: none leaves
  // them empty, one fills all four, two or three give t0 t1 t1 t0 (a third
  // is not used), four or more give the first four. An empty level name is
  // kept as it is; what it means is the level change's affair.
  transfer_point(int x, int y, int flag_id, const std::vector<Level::level_exit>& given, bool flying);

  // The entity part, the four slots (level, entry), then flying as a byte.
  void serialize(serializer& out) const override;
  // Streams before version 16 hold no flying byte: a ground point.
  void deserialize(deserializer& in) override;

  // Invisible.
  void draw_subpixel(const frame_view&, int, int) override {}

  bool flying_exit() const override { return flying; }
  // Slot entry_side(dir) for a player moving in dir.
  const Level::level_exit& exit_for_side(int side) const override {
    return targets[static_cast<std::size_t>(side & 3)];
  }

  // By the side entered: 0 from above (moving down), 1 from the right, 2
  // from below, 3 from the left.
  std::array<Level::level_exit, 4> targets;
  bool flying = false;  // serves the player on the dragon
};

}  // namespace corvane::vantrel
