/*
 * Converts quad corners to 16.16 fixed point with rounding and saturation, and back to float by
 * scaling.
 */
#include "quorvellis/vertex_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/number_text.hpp"

namespace corvane::quorvellis {

std::int32_t to_fixed_rounded(float value) {
  const double scaled = static_cast<double>(value) * 65536.0;
  // Clamping would turn an infinity into a range limit, so round_to_int gets it unclamped and
  // raises its error.
  if (!std::isfinite(scaled)) return round_to_int(scaled);
  return round_to_int(std::clamp(scaled, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                 static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

quad_vertex to_fixed_vertex(float x, float y, float u, float v) {
  return {to_fixed_rounded(x), to_fixed_rounded(y), to_fixed_rounded(u), to_fixed_rounded(v)};
}

float_vertex to_float_vertex(const quad_vertex& vertex) {
  // A power of two scales exactly; only the casts round, beyond 24 significant bits.
  constexpr float unit = 1.0f / 65536.0f;
  return {static_cast<float>(vertex.x) * unit, static_cast<float>(vertex.y) * unit, static_cast<float>(vertex.u) * unit,
          static_cast<float>(vertex.v) * unit};
}

}  // namespace corvane::quorvellis
