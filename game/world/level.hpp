// One room of an area: its playfield and layers, exits, doors and entry
// points, music, event scripts and the map-code handlers. Built once from
// the area file on first request (find_level) and never changed after; what
// changes while it is played (door timers, flags, objects) is the game
// state's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/script/code_block.hpp"
#include "game/script/token_cursor.hpp"
#include "game/world/frame_view.hpp"

namespace corvane::vantrel {

class TileMap;
class game_area;

inline constexpr int map_code_count = 256;
using map_code_handlers = std::array<code_block, map_code_count>;

class Level {
 public:
  // Bits of flags.
  static constexpr std::uint8_t overland = 1;
  static constexpr std::uint8_t wraps_horizontally = 2;
  static constexpr std::uint8_t wraps_vertically = 4;

  enum layer_type { normal = 0, scroll = 1, static_scroll = 2, storm = 3 };
  struct layer {
    TileMap* map;  // kept alive by the map cache
    int type;
    int speed_x, speed_y;  // pixels per tick
  };

  struct level_exit {
    std::string level;  // empty: none
    int entry = 0;
  };
  enum exit_side { left_exit = 0, right_exit = 1, up_exit = 2, down_exit = 3 };

  // Door i is also entry point i.
  static constexpr int door_count = 16;
  struct door {
    std::string key;         // the item that opens it; empty for none
    int entry_dir = 2;       // the heroine's facing on arrival: 2 right, 6 left
    std::string destination;
    int destination_entry = 0;
    int picture = -1;        // tile of set "doors"; -1: not drawn, no sounds
    bool portal = false;     // always drawn, portal sounds
    int tile_x = -1, tile_y = -2;  // from the map's codes 16 to 31
  };

  Level() = default;
  // Parses the room block [room.position, room.last) of the area, whose
  // file name names its rooms' levels. Parse errors are logged and the
  // statement skipped. A room without a primary layer logs "Room has no
  // primary layer: '<room>'" and throws std::runtime_error.
  Level(const std::string& area_file_name, const std::string& room_name, const game_area& area, token_cursor room);

  // The background layers, the playfield behind the actors, the closed
  // doors and portals, the objects, the playfield in front of them, the
  // foreground layers and the speech bubbles.
  void draw(const frame_view& view) const;
  void draw_layer(const layer& l, const frame_view& view) const;
  // Event 0 opened, 1 closed, 2 locked: the door's sound at its cell.
  void door_event(int door, int event) const;
  // Once per entry into the level, after the game state cleared the old
  // level: the area name, the entry script, the heroine's spawn and the
  // probe map.
  void activate(int entry) const;
  // What the code of cell (x, y) stands for, once per cell (flag guarded).
  void apply_map_code(int x, int y) const;
  // The step script with the cell's code as "arg".
  void on_step(int x, int y) const;

  // The playfield; not owned (the map cache keeps it alive for the run).
  // Never null in a level find_level built.
  TileMap* map = nullptr;
  std::uint8_t flags = 0;
  std::string music;  // the room's song; empty for none
  code_block on_entry, on_step_script;
  map_code_handlers handlers;
  std::vector<layer> background, foreground;
  std::array<level_exit, 4> exits;
  std::array<door, door_count> doors;
  std::string area_name;  // shown on entry

 private:
  void parse_statement(const std::string& area_file_name, token_cursor& c, bool& primary_seen);
  void locate_doors();
  // Runs a script of this level in a fresh game context.
  static void run(const code_block& code, int arg, const std::vector<value>& arguments = {});
};

// The level "area/room", built on first request. A name without "/" logs
// "Level does not exist: '<name>'" and gives an empty handle; a room the
// area lacks throws std::runtime_error. A missing area file throws the
// archive's file_not_found.
boost::shared_ptr<Level> find_level(const std::string& name);

// Whether find_level would build a level for `name`, asked without a line
// logged: an area file that is there is read (and kept) to find its room.
bool level_exists(const std::string& name);

}  // namespace corvane::vantrel
