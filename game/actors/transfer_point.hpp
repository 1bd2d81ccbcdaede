// An exit of the overland map: an invisible object on one cell that sends
// the overland player to a level entry when the player moves onto the
// cell. A ground point serves the player on foot, a flying one the player
// on the dragon; the side the cell is entered from picks the target.
// Only saved games hold them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

// A level change: the level's name ("area/room") and the entry there. An
// empty name is kept as it is; what it means is the level change's affair.
struct transfer_target {
  std::string level;
  int entry = 0;

  bool operator==(const transfer_target&) const = default;
};

class transfer_point : public entity {
 public:
  // The empty object the savegame factory fills.
  transfer_point() = default;
  // At pixel (x, y). The slots are filled from the targets: none leaves
  // them empty, one fills all four, two or three give t0 t1 t1 t0 (a third
  // is not used), four or more give the first four.
  transfer_point(int x, int y, int flag_id, const std::vector<transfer_target>& given, bool flying);

  // The entity part, the four slots (level, entry), then flying as a byte.
  void serialize(serializer& out) const override;
  // Streams below version 16 hold no flying byte: a ground point.
  void deserialize(deserializer& in) override;

  // Invisible.
  void draw_subpixel(const frame_view&, int, int) override {}

  // The slot used by a player moving in direction d (0, 2, 4 or 6): entered
  // from above (moving down) 0, from the right 1, from below 2, from the
  // left 3.
  static int slot_for(int direction) { return ((direction / 2) ^ 2) & 3; }
  const transfer_target& target_for(int direction) const { return targets[slot_for(direction)]; }

  std::array<transfer_target, 4> targets;
  bool flying = false;  // serves the player on the dragon
};

}  // namespace corvane::vantrel
