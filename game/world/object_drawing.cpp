// The frame's passes over the objects of the level and the speech bubbles.
#include "game/world/entity.hpp"
#include "game/world/game_state.hpp"
#include "game/world/hud.hpp"
#include "game/world/object_lists.hpp"
#include "game/world/speech_bubble.hpp"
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

void draw_speech_bubbles(const frame_view& view) {
  const auto& bubbles = current().speech_bubbles;
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    // A handle of its own: the list may change while the bubble draws.
    const boost::shared_ptr<speech_bubble> bubble = bubbles[i];
    if (bubble) bubble->draw(view);
  }
}

}  // namespace corvane::vantrel::game
