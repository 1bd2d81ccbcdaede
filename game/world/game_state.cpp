/*
 * Holds the one world state and the current player, and gives the rest of the game small functions
 * to read and change them. Snapshot and level change requests are only recorded here; the tick
 * acts on them later. Each view coordinate is kept as a previous and a current value, which are
 * blended into the position a frame is drawn from.
 */
#include "game/world/game_state.hpp"

#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/entity.hpp"
#include "game/world/world_range.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel::game {

namespace {

// Built before main, like the rest of the world's process-wide state.
state the_state;
object_ptr player_object;
// player_object as an entity, worked out once per change.
const entity* player_as_entity = nullptr;

bool valid_door(int index) {
  if (index >= 0 && index < door_count) return true;
  error_log("Invalid door index: %s", index);
  return false;
}

// Follows level_name, so flags set before that name changes belong to the old level.
std::set<int>& current_flags() { return the_state.level_flags[the_state.level_name]; }

// The view between the previous and the current one, 1/256 pixel.
int interpolate_view(int previous, int now, int fraction) {
  // From 100 to 102 at fraction 128: 2 * 256 * 128 = 65536, shifted to 256, gives 25856, which is
  // pixel 101. Fraction 0 gives the previous view, 256 the current one.
  const int step = wrapping_multiply(wrapping_multiply(wrapping_subtract(now, previous), 256), fraction);
  return wrapping_add(wrapping_multiply(previous, 256), step >> 8);
}

}  // namespace

state& current() { return the_state; }

object_ptr player() { return player_object; }

const entity* player_entity() { return player_as_entity; }

void set_player(const object_ptr& p) {
  player_object = p;
  // A borrowed pointer, valid while player_object holds the object, so both change together. A
  // null handle casts to null.
  player_as_entity = dynamic_cast<const entity*>(p.get());
}

boost::shared_ptr<Level> current_level() { return the_state.level; }

void set_current_level(boost::shared_ptr<Level> level) {
  // Reads the map before the move below empties `level`.
  if (level) the_state.level_map = level->map;
  the_state.level = std::move(level);
}

TileMap* level_map() { return the_state.level_map; }

int frame_counter() { return the_state.frame_count; }

int& game_variable(const std::string& name) { return the_state.game_variables[name]; }

bool level_flag(int id) { return current_flags().count(id) != 0; }

void set_level_flag(int id, bool on) {
  if (on)
    current_flags().insert(id);
  else
    current_flags().erase(id);
}

void clear_level_flags(std::string& name) {
  if (name.empty()) name = the_state.level_name;
  the_state.level_flags[name].clear();
}

// The index check comes first and keeps a bad index away from the array.
bool door_open(int index) { return valid_door(index) && the_state.door_timers[index] > 0; }

void open_door(int index) {
  if (valid_door(index)) the_state.door_timers[index] = door_open_ticks;
}

void close_door(int index) {
  // The tick's countdown skips timers already at 0, so closing a door this way does not fire the
  // level event that running out does.
  if (valid_door(index)) the_state.door_timers[index] = 0;
}

void close_all_doors() { the_state.door_timers.fill(0); }

void set_view(int x, int y) {
  the_state.view_x = the_state.previous_view_x = clamped_to_world(x);
  the_state.view_y = the_state.previous_view_y = clamped_to_world(y);
}

void scroll_view(int dx, int dy) {
  // Added in 64 bits, so a large dx cannot overflow before the clamp.
  the_state.view_x = clamped_to_world(std::int64_t{the_state.view_x} + dx);
  the_state.view_y = clamped_to_world(std::int64_t{the_state.view_y} + dy);
}

frame_view current_frame_view(int fraction) {
  frame_view v;
  v.view_x = interpolate_view(the_state.previous_view_x, the_state.view_x, fraction);
  v.view_y = interpolate_view(the_state.previous_view_y, the_state.view_y, fraction);
  v.frame_counter = the_state.frame_count;
  v.fraction = fraction;
  return v;
}

void request_snapshot() { the_state.snapshot_requested = true; }

void disable_auto_save() { the_state.auto_save_allowed = false; }

void enable_auto_save() { the_state.auto_save_allowed = true; }

void set_pending_level(const std::string& name, int entry) {
  the_state.pending_level_name = name;
  the_state.pending_level_entry = entry;
}

}  // namespace corvane::vantrel::game
