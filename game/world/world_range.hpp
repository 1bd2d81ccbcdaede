// The range in which the world keeps positions, speeds and counters that
// scripts, cutscenes and savegames set: 24 bits of pixels, as much as the
// drawing's 24.8 coordinates hold. Within it a position in 1/8 or 1/256
// pixel fits an int, a sum of two fits before it is clamped again, and a
// speed times a frame count in 1/256 pixel fits 64 bits.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace corvane::vantrel {

inline constexpr int world_limit = (1 << 23) - 1;

// v, in units of 1/scale pixel, moved to the nearest value within the
// world's range.
constexpr int clamped_to_world(std::int64_t v, int scale = 1) {
  const std::int64_t limit = std::int64_t{world_limit} * scale;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// v kept at the int range's ends: where a position in 1/256 pixel meets the
// view, a hot spot or an offset a mod chose, the sum is taken in 64 bits and
// one past the int range lies as far off the screen as any.
constexpr int clamped_to_int(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace corvane::vantrel
