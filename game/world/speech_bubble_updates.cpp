#include <unordered_set>

#include "game/world/game_state.hpp"
#include "game/world/speech_bubble.hpp"

namespace corvane::vantrel::game {

namespace {

std::unordered_set<const speech_bubble*> open_now(const std::vector<boost::shared_ptr<speech_bubble>>& live) {
  std::unordered_set<const speech_bubble*> open;
  open.reserve(live.size());
  for (const auto& bubble : live) open.insert(bubble.get());
  return open;
}

}  // namespace

// Which bubbles are still open is asked of a set, not by a search of the
// list per bubble. A bubble's update changes the list only when it leaves
// it: by itself when its speaker died, or on closing, when the listener it
// tells may change the list in any way, so the set is made anew then.
void update_speech_bubbles() {
  const auto& live = current().speech_bubbles;
  // Copied handles: a bubble may remove itself (and others) from the list.
  const std::vector<boost::shared_ptr<speech_bubble>> open = live;
  std::unordered_set<const speech_bubble*> still_open = open_now(live);
  for (const auto& bubble : open) {
    if (still_open.count(bubble.get()) == 0) continue;
    const int outcome = bubble->update();
    if (outcome < 0) still_open.erase(bubble.get());
    if (outcome > 0) still_open = open_now(live);
  }
}

}  // namespace corvane::vantrel::game
