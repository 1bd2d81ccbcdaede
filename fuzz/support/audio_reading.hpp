// Pulls a bounded number of samples from a sound source, as the mixer
// would, so that decoding on demand runs over the input too.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/clip.hpp"
#include "fuzz/support/fuzz_support.hpp"

namespace corvane::fuzzing {

// Half a second of stereo at most: enough for the inputs the targets take.
inline void read_some(audio::source& source) {
  std::int16_t buffer[4800];
  std::int64_t left = audio::sample_rate;
  while (left > 0 && !source.at_end()) {
    const std::int64_t got = source.read(buffer, std::min<std::int64_t>(left, 4800));
    check(got >= 0 && got <= 4800, "a read stays within its buffer");
    if (got == 0) break;
    left -= got;
  }
}

}  // namespace corvane::fuzzing
