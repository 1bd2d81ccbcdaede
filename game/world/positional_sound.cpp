#include <cstdint>

#include "game/ui/sound_registry.hpp"
#include "game/world/game_state.hpp"

namespace corvane::vantrel::game {

namespace {

// Full volume within 256 pixels of the ear, then falling with the square of
// the distance. 64-bit, so far sources cannot overflow.
int ear_volume(std::int64_t dx, std::int64_t dy, int volume) {
  const std::int64_t d = dx * dx + dy * dy;
  return d <= 65535 ? volume : static_cast<int>(volume * std::int64_t{65536} / d);
}

}  // namespace

void play_positional_sound(const boost::shared_ptr<Sound>& sound, int x, int y, int volume) {
  const state& s = current();
  // The ears sit at the view's left and right edges, halfway down.
  const std::int64_t dy = std::int64_t{y} - s.view_y - 240;
  const std::int64_t to_left = std::int64_t{x} - s.view_x;
  const int left = ear_volume(to_left, dy, volume);
  const int right = ear_volume(to_left - 640, dy, volume);
  if (sound && (left > 15 || right > 15)) sound->play(left, right);
}

}  // namespace corvane::vantrel::game
