// A soak of the music path: songs replaced quickly, then with the input
// pumped between changes, before the start screen runs.
#pragma once

namespace corvane::vantrel {

// 32 changes cycling "main", "guild", "tunnels", "rain"; after each of the
// last 15 a second's wait and one input update. The music is stopped after.
void run_music_stress_test();

}  // namespace corvane::vantrel
