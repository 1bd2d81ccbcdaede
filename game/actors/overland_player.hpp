// The heroine on an overland level: a marker that moves from cell to cell
// (cells of 256 x 256 units), on foot, in a boat or on a dragon, steered by
// the input axes. Arriving on a cell runs the level's step script (not on
// the dragon); stepping onto an overland_exit for the way she travels sets
// the pending level change. Her life and mana are the game state's
// counters. Only saved games make her; boats and dragons are left behind
// where she gets off.
#pragma once

#include <cstdint>

#include "game/world/entity.hpp"

namespace corvane::vantrel {

// How the overland player travels.
namespace overland_mode {
inline constexpr int on_foot = 0;
inline constexpr int in_boat = 1;
inline constexpr int on_dragon = 2;
inline constexpr int mounting = 3;     // onto the dragon, for mount_ticks
inline constexpr int dismounting = 4;  // off the dragon, for mount_ticks
inline constexpr int count = 5;
}  // namespace overland_mode

// Codes of the level's playfield cells as the overland player reads them.
namespace overland_cell {
inline constexpr int impassable = 15;
inline constexpr int mountains = 14;   // passable on the dragon only
inline constexpr int water = 13;       // needs a boat
inline constexpr int highest_land = 12;  // the dragon may come down on this or lower
}  // namespace overland_cell

class overland_player : public entity {
 public:
  // The empty object the savegame factory fills.
  overland_player() = default;
  // At pixel (x, y) travelling in dir (0, 2, 4 or 6), on the dragon when
  // flying, else on foot; the six power game variables ("player_radiance",
  // "player_resistance", "player_morph", "player_stealth", "player_power",
  // "player_shadow") become 0.
  overland_player(int x, int y, int dir, bool flying);

  // The entity part, then dir, mode, counter.
  void serialize(serializer& out) const override;
  // Streams before version 9 hold no mode, before 15 no counter: those read
  // as 0. A dir other than 0, 2, 4 or 6, a mode outside overland_mode or a
  // counter outside 0 to mount_ticks - 1 fails with
  // deserializer::value_out_of_range.
  void deserialize(deserializer& in) override;

  // "hp" and "mp" are the game's life and mana; the rest is the entity's.
  value call_method(qstring name, const std::vector<value>& args) override;
  void set_attribute(qstring name, value v) override;

  // "overland_ilvar" on foot (the direction's picture, its next tile while
  // travelling), "overland_boat" in the boat, "overland_dragon" 0 on the
  // dragon; mirrored when travelling left.
  void draw_subpixel(const frame_view& view, int x, int y) override;
  void update() override;
  bool always_active() const override { return true; }

  // Both coordinates' lowest byte is 128: standing in the middle of a cell.
  bool centred() const { return (x() & 0xff) == cell_middle && (y() & 0xff) == cell_middle; }
  // 1/8 pixel per tick: 8 pixels in the boat and on the dragon, else 4.
  int speed() const;

  static constexpr int cell_middle = 128;  // units into a cell along each axis
  // Ticks that mounting and dismounting the dragon take.
  static constexpr int mount_ticks = 32;

  // Every field may be set by the tests; the ranges are those the stream
  // reader enforces.
  int dir = 2;                           // 0, 2, 4 or 6
  int mode = overland_mode::on_foot;     // overland_mode
  int counter = 0;                       // ticks into mounting or dismounting

 private:
  // Update steps.
  void count_mount_ticks();
  void arrive();
  // The step from this cell in dir, unless something blocks it.
  void try_step();
  // Fire held in the middle of a cell: mounts a dragon there, or gets off
  // the dragon over land.
  void use_action();
  // step units along dir.
  void travel(int step);
};

}  // namespace corvane::vantrel
