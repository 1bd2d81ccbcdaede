// Quad vertices between floating point and signed 16.16 fixed point.
#pragma once

#include <cstdint>

#include "quorvellis/geometry.hpp"
#include "quorvellis/render_context.hpp"

namespace corvane::quorvellis {

// Value x 65536 to the nearest integer, halves away from zero (2.5 gives
// 163840, 1.5 / 65536 gives 2). Finite values beyond the 16.16 range
// saturate; values that are not finite raise round_to_int's error.
std::int32_t to_fixed_rounded(float value);

quad_vertex to_fixed_vertex(float x, float y, float u, float v);
float_vertex to_float_vertex(const quad_vertex& vertex);

}  // namespace corvane::quorvellis
