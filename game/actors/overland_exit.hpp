// What the overland player asks of an object lying on the cell it steps
// onto: whether it is an exit to another level for the way the player
// travels, and where it leads for the side the player comes in by. An
// object class that leads off the overland map derives this beside entity;
// the player finds it among the objects of the target cell.
#pragma once

#include "game/world/level.hpp"

namespace corvane::vantrel {

class overland_exit {
 public:
  overland_exit() = default;
  overland_exit(const overland_exit&) = default;
  overland_exit& operator=(const overland_exit&) = default;
  virtual ~overland_exit() = default;

  // True for an exit the player takes on the dragon, false for one taken on
  // foot; a ground exit stops the boat.
  virtual bool flying_exit() const = 0;
  // The level change for a player coming in by that side (entry_side).
  virtual const Level::level_exit& exit_for_side(int side) const = 0;
};

// The side of a cell by which a player moving in direction dir (0 up, 2
// right, 4 down, 6 left) enters it: 0 from above (moving down), 1 from the
// right (moving left), 2 from below (moving up), 3 from the left (moving
// right).
constexpr int entry_side(int dir) { return (dir / 2) ^ 2; }

}  // namespace corvane::vantrel
