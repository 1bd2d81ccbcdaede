#include "game/world/state_stream.hpp"

#include <boost/make_shared.hpp>

#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/savegame_file.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/world_range.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel::game {

namespace {

const char snapshot_id[] = "state_snapshot";

// The versions that added the later items.
constexpr unsigned player_version = 8;
constexpr unsigned spawned_tiles_version = 13;
constexpr unsigned overlay_version = 17;
constexpr unsigned last_overlay_version = 18;
constexpr unsigned minimap_version = 19;
constexpr unsigned bubbles_version = 20;

void write_count(serializer& out, std::size_t n) { out.write_uint(static_cast<unsigned>(n)); }

void write_flags(serializer& out, const std::map<std::string, std::set<int>>& flags) {
  write_count(out, flags.size());
  for (const auto& [name, ids] : flags) {
    out.write_string(name);
    write_count(out, ids.size());
    for (int id : ids) out.write_int(id);
  }
}

void write_variables(serializer& out, const std::map<std::string, int>& variables) {
  write_count(out, variables.size());
  for (const auto& [name, value] : variables) {
    out.write_string(name);
    out.write_int(value);
  }
}

// The last heroine of the list; p unchanged when there is none.
void take_player_from_list(const object_list_type& objects) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if (actors().is_player(**it)) {
      set_player(*it);
      return;
    }
}

}  // namespace

void save_state(serializer& out) {
  const state& s = current();
  write_count(out, object_list().size());
  for (const object_ptr& p : object_list()) out.write_object(p);
  out.write_int(s.frame_count).write_int(s.view_x).write_int(s.view_y);
  actors().write_inventory(out);
  out.write_string(s.level_name);
  write_flags(out, s.level_flags);
  write_variables(out, s.game_variables.by_name());
  for (int timer : s.door_timers) out.write_int(timer);
  out.write_int(s.life).write_int(s.max_life).write_int(s.mana).write_int(s.max_mana);
  out.write_object(player());
  write_count(out, s.spawned_tiles.size());
  for (const auto& [x, y] : s.spawned_tiles) out.write_int(x).write_int(y);
  out.write_string(s.overlay_text).write_int(s.overlay_timer);
  out.write_string(s.last_overlay_text);
  write_minimap_state(out, s.minimap);
  write_count(out, s.speech_bubbles.size());
  for (const auto& bubble : s.speech_bubbles) bubble->save(out);
}

void load_state(deserializer& in) {
  state& s = current();
  const unsigned v = in.version();
  clear_objects();
  object_list_type objects;
  // A null entry has nothing to update or draw; keeping it would break
  // every walk of the lists. Dropped as it is read, so that a list of
  // nulls costs nothing beyond its bytes. More objects than a level may
  // hold are refused before the first too many is built.
  in.read_each([&] {
    check_object_budget(objects.size());
    entity_ptr e;
    in.read_entity_ref(e);
    if (e) objects.push_back(e);
  });
  // The query list is rebuilt with it, from the queryable objects.
  replace_object_list(std::move(objects));
  in.read_int(s.frame_count);
  in.read_int(s.view_x);
  in.read_int(s.view_y);
  // Kept in the world's range, as a cutscene's view is: the view is moved,
  // enlarged and subtracted in int arithmetic.
  s.view_x = clamped_to_world(s.view_x);
  s.view_y = clamped_to_world(s.view_y);
  actors().read_inventory(in);
  in.read_string(s.level_name);
  in.read_name_set_map(s.level_flags);
  game_variable_map::map_type variables;
  in.read_name_int_map(variables);
  s.game_variables = std::move(variables);
  for (int& timer : s.door_timers) in.read_int(timer);
  in.read_int(s.life);
  in.read_int(s.max_life);
  in.read_int(s.mana);
  in.read_int(s.max_mana);
  s.previous_view_x = s.view_x;
  s.previous_view_y = s.view_y;
  if (v >= player_version) {
    entity_ptr p;
    in.read_entity_ref(p);
    set_player(p);
  } else {
    take_player_from_list(object_list());
  }
  if (v >= spawned_tiles_version)
    in.read_pair_set(s.spawned_tiles);
  else
    s.spawned_tiles.clear();
  if (v >= overlay_version) {
    std::string text;
    int timer = 0;
    in.read_string(text);
    in.read_int(timer);
    if (timer != 0) {
      set_overlay_text(text, timer);
    } else {
      s.overlay_text = text;
      s.overlay_timer = 0;
      s.overlay_block.reset();
    }
  } else {
    s.overlay_text.clear();
    s.overlay_timer = 0;
    s.overlay_block.reset();
  }
  if (v >= last_overlay_version)
    in.read_string(s.last_overlay_text);
  else
    s.last_overlay_text.clear();
  if (v >= minimap_version)
    read_minimap_state(in, s.minimap);
  else
    s.minimap = minimap_state{};
  s.speech_bubbles.clear();
  // Each bubble is laid out as it is read: too many are refused first.
  if (v >= bubbles_version)
    in.read_each([&] {
      check_object_budget(s.speech_bubbles.size());
      s.speech_bubbles.push_back(boost::make_shared<speech_bubble>(in));
    });
  set_current_level(find_level(s.level_name));
  s.spawn_rect = view_tile_rect(320, 240);
  s.active_area = view_tile_rect(640, 480);
  s.pending_level_name.clear();
  s.game_ended = false;
}

void take_snapshot() {
  std::string stream;
  {
    serializer out(stream, snapshot_id);
    save_state(out);
  }
  current().snapshot = std::move(stream);
  auto_save();
}

void restore_snapshot() {
  // The reader refers to the bytes, which load_state may not replace while
  // it reads them.
  const std::string stream = current().snapshot;
  deserializer in(stream, snapshot_id);
  load_state(in);
}

std::string savegame_stream() {
  std::string stream;
  {
    serializer out(stream, savegame_stream_id);
    save_state(out);
    out.write_string(current().snapshot);
  }
  return stream;
}

void auto_save() {
  state& s = current();
  if (!s.auto_save_allowed || !player() || s.game_ended) {
    error_log("Attempt to auto-save game in illegal game state");
    return;
  }
  if (s.life == 0) restore_snapshot();
  write_savegame_file(savegame_stream());
}

}  // namespace corvane::vantrel::game
