// The world model of the running game: the current level's objects, the
// player, the level with its view and doors, the script's variables, the
// flag sets of every level visited, the HUD message, the speech bubbles, the
// snapshot and the game's random generator. One instance, main thread only,
// reached through the functions of corvane::vantrel::game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/script/object.hpp"
#include "game/world/frame_view.hpp"
#include "game/world/game_variable_map.hpp"
#include "game/world/level.hpp"
#include "game/world/minimap_state.hpp"
#include "game/world/tile_rect.hpp"

namespace corvane::vantrel {

class Sound;
class speech_bubble;
class formatted_text;
class entity;

namespace game {

inline constexpr int door_count = 16;
inline constexpr int door_open_ticks = 32;

// The fields every part of the world shares. The object lists are not here:
// they keep their order and their index themselves (object_lists.hpp).
struct state {
  int frame_count = 0;
  // The view's top-left in level pixels, now and at the start of the tick.
  int view_x = 0, view_y = 0;
  int previous_view_x = 0, previous_view_y = 0;
  boost::shared_ptr<Level> level;
  // The level's playfield, kept from the last non-null level set.
  TileMap* level_map = nullptr;
  std::string level_name;  // area name "/" room name
  // Ticks each door stays open; 0 = closed.
  std::array<int, door_count> door_timers{};
  // Missing names read as 0 and are created on first use.
  game_variable_map game_variables;
  // Per level name, the flag ids set. Reads create empty sets, which are
  // saved like any other.
  std::map<std::string, std::set<int>> level_flags;
  // Tiles whose map code was applied and that have not left the active
  // area since, ordered by x then y.
  std::set<std::pair<int, int>> spawned_tiles;
  tile_rect spawn_rect;
  tile_rect active_area;
  // A level change asked for during the tick; empty name = none.
  std::string pending_level_name;
  int pending_level_entry = 0;
  // The player's vitals live here, not in the player object.
  int life = 0, max_life = 0, mana = 0, max_mana = 0;
  std::string overlay_text;
  int overlay_timer = 0;
  boost::shared_ptr<formatted_text> overlay_block;
  std::string last_overlay_text;
  int help_hint_timer = 0;
  int hud_bar_count = 0;
  std::string snapshot;  // the last state snapshot stream; empty when none
  bool snapshot_requested = false;
  bool game_ended = false;
  std::string save_name;
  bool auto_save_allowed = true;
  std::vector<boost::shared_ptr<speech_bubble>> speech_bubbles;
  minimap_state minimap;
};

// The one instance.
state& current();

// Objects.
object_ptr player();
// The same without a handle, for the questions asked of her many times a
// tick: null when there is no player or it is no entity.
const entity* player_entity();
void set_player(const object_ptr& p);

// The level.
boost::shared_ptr<Level> current_level();
// A null level keeps the cached map.
void set_current_level(boost::shared_ptr<Level> level);
TileMap* level_map();
int frame_counter();

// Script variables and level flags.
int& game_variable(const std::string& name);
bool level_flag(int id);
void set_level_flag(int id, bool on);
// An empty name means the current level, and name receives it.
void clear_level_flags(std::string& name);

// Door indices are 0 to 15; any other is logged "Invalid door index: %s"
// and ignored (door_open answers false).
bool door_open(int index);
void open_door(int index);
void close_door(int index);
void close_all_doors();

// The game's mt11213b generator, seeded 5489 once and never saved: its next
// output, modulo n when n is not 0.
unsigned random(unsigned n);

namespace seams {
// Tests only: starts the game's generator again from seed, so a test can
// know the numbers that come.
void reseed_random(unsigned seed);
}  // namespace seams

// The view, in level pixels, clamped_to_world: cutscenes set and scroll it.
// set_view leaves nothing to scroll between the frames of this tick;
// scroll_view moves from the previous view.
void set_view(int x, int y);
void scroll_view(int dx, int dy);
frame_view current_frame_view(int fraction);
// The tiles of the view enlarged by (mx, my) pixels on each side, clipped
// to the level's map.
tile_rect view_tile_rect(int mx, int my);

void request_snapshot();
void disable_auto_save();
void enable_auto_save();
// A second request in the same tick replaces the first.
void set_pending_level(const std::string& name, int entry);

// Plays the sound with each ear's volume falling with the square of its
// distance from the source, (x, y) in level pixels; too faint to hear on
// both ears plays nothing.
void play_positional_sound(const boost::shared_ptr<Sound>& sound, int x, int y, int volume);

// Uses the item when the player holds any; a name the item table lacks does
// nothing.
void use_item_if_owned(const std::string& item_name);

// Where the overland player stands on entering an overland level: pixel
// (x, y), facing and flag. The overland player is made and restored from
// the saved game elsewhere, so this does nothing.
void place_overland_player(int x, int y, int direction, int flag);
namespace seams {
// Tests only: sees every placement.
extern std::function<void(int x, int y, int direction, int flag)> overland_placement_hook;
}  // namespace seams

// Moves the game into the level "area/room" at that entry: the old objects
// deactivated, doors reset (the entry's door left open 32 ticks unless
// overland), the level activated, and the view placed so the player keeps
// her place on the screen. A name find_level knows no level for throws
// std::runtime_error "Level does not exist: '<name>'". Nothing is rolled
// back on failure.
void enter_level(const std::string& name, int entry);
// Whether the object's box overlaps the active area; touching its edge is
// not enough.
bool in_active_area(const object_ptr& obj);

// Makes the player at pixel (x, y) facing that way, adds it to the world,
// then lets it add its shadow.
void spawn_player(int x, int y, int facing);
// Ends the running game: no snapshot, no objects, no player.
void end_session();
bool session_running();

}  // namespace game
}  // namespace corvane::vantrel
