// Moving the game into a level, and the area around the view in which
// objects live.
#include <stdexcept>
#include <vector>

#include "game/script/wrapping_arithmetic.hpp"
#include "game/world/active_area.hpp"
#include "game/world/entity.hpp"
#include "game/world/game_loop.hpp"
#include "game/world/game_state.hpp"
#include "game/world/logged_step.hpp"
#include "game/world/object_budget.hpp"
#include "game/world/object_lists.hpp"
#include "util/log.hpp"

namespace corvane::vantrel::game {

void enter_level(const std::string& name, int entry) {
  state& s = current();
  int screen_x = 320, screen_y = 240;
  if (const object_ptr p = player()) {
    const auto& e = static_cast<const entity&>(*p);
    screen_x = wrapping_subtract(e.pixel_x(), s.view_x);
    screen_y = wrapping_subtract(e.pixel_y(), s.view_y);
  }
  logged_step("Exception clearing level...", [] {
    // Deactivation may add objects; the ones there now are the old level's.
    const std::vector<object_ptr> old(object_list().begin(), object_list().end());
    for (const object_ptr& obj : old) static_cast<entity&>(*obj).deactivate();
  });
  // Gone before the new level's objects come: a level left at the object
  // budget would refuse them, the heroine too.
  logged_step("Exception while erasing dead objects...", [] { erase_dead(); });
  s.spawn_rect = s.active_area = tile_rect{};
  s.spawned_tiles.clear();
  s.level_name = name;
  // Each visit logs its first refused object.
  log_next_object_refusal();
  boost::shared_ptr<Level> level = find_level(name);
  if (!level) throw std::runtime_error("Level does not exist: '" + name + "'");
  set_current_level(level);
  close_all_doors();
  // Scripts choose the entry; one that is no door opens none.
  if ((level->flags & Level::overland) == 0 && entry >= 0 && entry < door_count)
    s.door_timers[static_cast<std::size_t>(entry)] = door_open_ticks;
  logged_step("Exception activating level...", [&] { level->activate(entry); });
  if (const object_ptr p = player()) {
    const auto& e = static_cast<const entity&>(*p);
    s.view_x = wrapping_subtract(e.pixel_x(), screen_x);
    s.view_y = wrapping_subtract(e.pixel_y(), screen_y);
  }
  fix_view();
  s.previous_view_x = s.view_x;
  s.previous_view_y = s.view_y;
}

bool in_active_area(const object_ptr& obj) {
  return active_area_test(current().active_area)(static_cast<const entity&>(*obj));
}

}  // namespace corvane::vantrel::game
