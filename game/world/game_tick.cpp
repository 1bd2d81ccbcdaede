// One 20 ms tick of the running game: timers, doors, objects, speech
// bubbles, level changes, clean-up, camera, music and snapshot, in that
// order, then the keys and menus. Each step's failure is logged with the
// step's own line and passed on; only a door's failure is absorbed.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/type_name.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/wrapping_arithmetic.hpp"
#include "game/ui/sound_registry.hpp"
#include "game/world/active_area.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/logged_step.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/object_music.hpp"
#include "game/world/save_windows.hpp"
#include "game/world/speech_bubble.hpp"
#include "game/world/state_stream.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

int GameInteraction::step() { return game::update(); }

namespace game {

namespace {

void count_down_messages() {
  state& s = current();
  if (s.overlay_timer > 0 && --s.overlay_timer == 0) {
    s.overlay_text.clear();
    s.overlay_block.reset();
  }
  if (s.help_hint_timer > 0) --s.help_hint_timer;
}

// A failing door event ends the countdown for this tick; the tick goes on.
void count_down_doors() {
  state& s = current();
  try {
    for (int i = 0; i < door_count; ++i) {
      int& timer = s.door_timers[static_cast<std::size_t>(i)];
      if (timer <= 0 || --timer != 0) continue;
      if (const boost::shared_ptr<Level> level = current_level()) level->door_event(i, 1);
    }
  } catch (...) {
    log(log_error, "Exception while updating door states...");
  }
}

void update_entity(entity& e) {
  try {
    e.update();
  } catch (const logged_refusal&) {
    // What the object made past the budget is not made; logged once where
    // it was refused, and the tick goes on.
  } catch (...) {
    error_log("Exception while updating entity %s of type %s...", static_cast<const void*>(&e),
              raw_type_name(typeid(e)));
    throw;
  }
}

// Objects outside the active area are deactivated instead of updated, and
// after their update when it took them out; the always-active are exempt
// (asked only of those outside: most are inside). The alive flag is not
// asked: the dead update until they are erased.
void update_objects() {
  if (game_variable("player_phase") != 0) {
    if (const object_ptr p = player()) update_entity(static_cast<entity&>(*p));
    return;
  }
  active_area_test in_active_area(current().active_area);
  walk_objects([&](const object_ptr& obj) {
    auto& e = static_cast<entity&>(*obj);
    if (!in_active_area(e) && !e.always_active()) {
      e.deactivate();
      return;
    }
    update_entity(e);
    if (!in_active_area(e) && !e.always_active()) e.deactivate();
  });
}

// The entered level's entry scripts may ask for another change.
void change_levels() {
  state& s = current();
  while (!s.pending_level_name.empty()) {
    // A script or a door that names a level that is not there leads
    // nowhere: the game stays in the room.
    if (!level_exists(s.pending_level_name)) {
      error_log("Level does not exist: '%s'", std::exchange(s.pending_level_name, std::string()));
      return;
    }
    logged_step("Exception while auto-saving...", [] { save_or_notify(auto_save); });
    const std::string name = std::exchange(s.pending_level_name, std::string());
    logged_step("Exception while entering level...", [&] { enter_level(name, s.pending_level_entry); });
  }
}

void take_requested_snapshot() {
  state& s = current();
  if (!s.snapshot_requested || s.life == 0) return;
  logged_step("Exception saving game snapshot...", [] { save_or_notify(take_snapshot); });
  s.snapshot_requested = false;
}

}  // namespace

void fix_music() {
  // Only a held song can be found; most rooms hold none.
  const object_list_type& objects = object_list();
  if (object_music::any()) {
    for (auto it = objects.begin(); it != objects.end(); ++it) {
      prefetch_after(it, objects.end());
      const auto& e = static_cast<const entity&>(**it);
      if (!e.alive()) continue;
      if (const boost::shared_ptr<Sound>& song = e.music().song()) {
        play_music(song);
        return;
      }
    }
  }
  const boost::shared_ptr<Level> level = current_level();
  if (!level || level->music.empty())
    stop_music();
  else
    play_music(get_music(level->music));
}

void tick() {
  state& s = current();
  count_down_messages();
  s.previous_view_x = s.view_x;
  s.previous_view_y = s.view_y;
  count_down_doors();
  entity::start_tick();
  logged_step("Exception while updating entities...", update_objects);
  update_speech_bubbles();
  change_levels();
  if (s.game_ended) return;
  logged_step("Exception while erasing dead objects...", [] { erase_dead(); });
  s.frame_count = wrapping_add(s.frame_count, 1);
  logged_step("Exception in fix_view...", fix_view);
  logged_step("Exception in fix_music...", fix_music);
  take_requested_snapshot();
  handle_menus_and_keys();
}

int update() {
  logged_step("Exception in game::update...", tick);
  if (!player()) return 1;
  return current().game_ended ? 1 : 0;
}

}  // namespace game
}  // namespace corvane::vantrel
