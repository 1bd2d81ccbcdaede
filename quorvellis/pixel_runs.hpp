// The three run forms of every pixel operation, as templates over the
// operation: a contiguous row (the source pixel at the destination's
// offset), a constant colour, and a textured span sampled along a line in
// source space. The function tables of the span and rectangle families are
// instantiated from these; nothing here tests the operation per pixel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quorvellis/pixel_arith.hpp"
#include "quorvellis/pixel_kernels.hpp"

namespace corvane::quorvellis::pixel_runs {

constexpr bool reads_unlit(pixel_op op) { return source_case_of(op) != source_case::lit_only; }
constexpr bool reads_lit(pixel_op op) { return source_case_of(op) != source_case::one_source; }

constexpr std::size_t index_of(pixel_op op) { return static_cast<std::size_t>(op); }

// One source pixel at index i of each source the operation reads.
template <pixel_op Op>
inline void apply_at(color* dst, const color* light, const color* unlit, const color* lit, std::ptrdiff_t i,
                     std::ptrdiff_t source_index) {
  const color l = reads_light(Op) ? light[i] : 0;
  const color u = reads_unlit(Op) ? unlit[source_index] : 0;
  const color s = reads_lit(Op) ? lit[source_index] : 0;
  dst[i] = pixel_arith::apply<Op>(dst[i], l, u, s);
}

// `count` pixels, each taking the source pixels at its own offset. The
// one-source operations read `unlit`, the lit-only ones `lit`.
template <pixel_op Op>
inline void row(color* dst, const color* light, const color* unlit, const color* lit, int count) {
  if (count <= 0) return;
  if constexpr (Op == pixel_op::copy) {
    // memmove: a bitmap drawn onto itself may overlap its own source.
    std::memmove(dst, unlit, sizeof(color) * static_cast<std::size_t>(count));
  } else {
    std::ptrdiff_t i = 0;
    if constexpr (has_row_form(Op)) i = pixel_kernels().row[index_of(Op)](dst, light, unlit, lit, count);
    for (; i < count; ++i) apply_at<Op>(dst, light, unlit, lit, i, i);
  }
}

// `count` pixels with constant colours. Decisions that concern only the
// colour are taken once for the run.
template <pixel_op Op>
inline void solid(color* dst, const color* light, color unlit, color lit, int count) {
  using enum pixel_op;
  using pixel_arith::transparency;
  if (count <= 0) return;
  if constexpr (Op == key || Op == key_pair || Op == light_key) {
    if (unlit == transparent_color) return;
  }
  if constexpr (Op == key_lit) {
    if (lit == transparent_color) return;
  }
  if constexpr (Op == blend || Op == light_blend || Op == blend_pair) {
    if (transparency(unlit) == 255) return;
  }
  if constexpr (Op == blend_lit) {
    if (transparency(lit) == 255) return;
  }
  if constexpr (Op == blend || Op == light_blend) {
    if (transparency(unlit) == 0) {
      std::fill(dst, dst + count, unlit);
      return;
    }
  }
  if constexpr (Op == copy || Op == key) {
    std::fill(dst, dst + count, unlit);
  } else if constexpr (Op == light_copy || Op == light_key) {
    std::fill(dst, dst + count, unlit & pixel_arith::rgb_mask);
  } else {
    std::ptrdiff_t i = 0;
    if constexpr (has_solid_form(Op)) i = pixel_kernels().solid[index_of(Op)](dst, unlit, count);
    for (; i < count; ++i) dst[i] = pixel_arith::apply<Op>(dst[i], reads_light(Op) ? light[i] : 0, unlit, lit);
  }
}

// Signed 16.16 coordinates stepped with wrapping arithmetic, so that a far
// walk cannot overflow; callers keep every sample inside the source.
inline std::int32_t step(std::int32_t value, std::int32_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
}

// `count` pixels sampling the sources (rows of src_stride pixels from
// element (0, 0)) at the centre of each destination pixel's step.
template <pixel_op Op>
inline void sampled(color* dst, const color* light, const color* unlit, const color* lit, int src_stride,
                    std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv, int count) {
  if (count <= 0) return;
  u = step(u, du >> 1);
  v = step(v, dv >> 1);
  if (du == 0x10000 && dv == 0) {
    // Unscaled along the row: the samples are consecutive source pixels.
    const std::ptrdiff_t start = std::ptrdiff_t{src_stride} * (v >> 16) + (u >> 16);
    row<Op>(dst, light, reads_unlit(Op) ? unlit + start : nullptr, reads_lit(Op) ? lit + start : nullptr, count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    apply_at<Op>(dst, light, unlit, lit, i, std::ptrdiff_t{src_stride} * (v >> 16) + (u >> 16));
    u = step(u, du);
    v = step(v, dv);
  }
}

// As `sampled`, but every sample is moved to the nearest pixel of a source
// of width x height pixels (rows of `width`): the form for runs whose first
// or last sample falls outside the source.
template <pixel_op Op>
inline void sampled_clamped(color* dst, const color* light, const color* unlit, const color* lit, int width,
                            int height, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                            int count) {
  if (count <= 0 || width <= 0 || height <= 0) return;
  u = step(u, du >> 1);
  v = step(v, dv >> 1);
  for (int i = 0; i < count; ++i) {
    const std::ptrdiff_t column = std::clamp(u >> 16, 0, width - 1);
    const std::ptrdiff_t row = std::clamp(v >> 16, 0, height - 1);
    apply_at<Op>(dst, light, unlit, lit, i, row * width + column);
    u = step(u, du);
    v = step(v, dv);
  }
}

}  // namespace corvane::quorvellis::pixel_runs
