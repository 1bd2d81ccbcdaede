// The mixing pass of an output driver: adds every playing stream of the play
// list into one buffer and drops the finished ones. Callers hold the lock
// that guards the streams (for SDL, the device lock held by the callback).
#pragma once

#include <cstdint>
#include <vector>

#include "audio/clip.hpp"

namespace corvane::audio {

class mixer {
 public:
  // The play list, in start order; each entry is the driver's own reference.
  std::vector<stream_ptr> streams;

  // Fills count samples of out: silence, then each playing stream in play
  // order, saturated to +-32767 after each one. Allocates nothing.
  void mix(std::int16_t* out, std::int64_t count) noexcept;

  // Adds one stream; false when it has finished (source ended, no loop, or
  // its read failed).
  static bool mix_stream(stream& s, std::int16_t* out, std::int64_t count) noexcept;
};

}  // namespace corvane::audio
