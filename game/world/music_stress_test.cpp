/*
 * Plays a fixed song table through the music calls in one blocking loop, then stops the music.
 */
#include "game/world/music_stress_test.hpp"

#include <cstdint>

#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/sound_registry.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {

namespace {

constexpr const char* songs[] = {"main", "guild", "tunnels", "rain"};
constexpr int changes = 32;
// The changes after this one wait and pump the input.
constexpr int last_quick_change = 16;
constexpr std::uint32_t wait_ms = 1000;

}  // namespace

void run_music_stress_test() {
  log(log_info, "Stress testing music...");
  for (int i = 0; i < changes; ++i) {
    // The 4 is the length of songs: a song added to the table is not reached until it changes too.
    play_music(get_music(songs[i % 4]));
    // Changes 0 to 16 run back to back; 17 to 31 wait.
    if (i > last_quick_change) {
      delay_ms(wait_ms);
      Input::update(nullptr, false);
    }
  }
  stop_music();
  log(log_info, "Finished stress tests.");
}

}  // namespace corvane::vantrel
