// A bitmap blit as a quad: the destination rectangle's corners with the
// source rectangle's texture corners, oriented by the options' flips and
// transposition.
#pragma once

#include <cstdint>

#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

// Value x 65536 truncated toward zero (2.5 gives 163840, -0.75 gives
// -49152). Values beyond the 16.16 range saturate and NaN gives 0, where a
// plain conversion would be undefined.
std::int32_t to_fixed_truncated(float value);

// Top-left, top-right, bottom-right, bottom-left. `transpose` alone turns
// the source a quarter turn (its right column becomes the top row);
// `transpose` with `flip_x` exchanges rows and columns.
quad_vertices quad_from_rects(const rect<float>& dst, const rect<float>& src, const render_options& o);

}  // namespace corvane::quorvellis
