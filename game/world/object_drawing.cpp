// The frame's pass over the objects of the level.
#include "game/world/entity.hpp"
#include "game/world/hud.hpp"
#include "game/world/object_lists.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel::game {

void draw_objects(const frame_view& view) {
  try {
    for (const object_ptr& obj : object_list()) {
      auto& e = static_cast<entity&>(*obj);
      if (e.alive()) e.draw_at(view);
    }
  } catch (...) {
    error_log("Exception in game::draw_objects...");
    throw;
  }
}

}  // namespace corvane::vantrel::game
