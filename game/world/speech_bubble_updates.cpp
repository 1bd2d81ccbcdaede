#include <algorithm>

#include "game/world/game_state.hpp"
#include "game/world/speech_bubble.hpp"

namespace corvane::vantrel::game {

void update_speech_bubbles() {
  const auto& live = current().speech_bubbles;
  // Copied handles: a bubble may remove itself (and others) from the list.
  const std::vector<boost::shared_ptr<speech_bubble>> open = live;
  for (const auto& bubble : open)
    if (std::find(live.begin(), live.end(), bubble) != live.end()) bubble->update();
}

}  // namespace corvane::vantrel::game
