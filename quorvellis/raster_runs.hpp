// Where the scan-line walkers (affine blits and quads) send their row runs:
// the run is cut to the clip rectangle, and a textured run whose first or
// last sample would leave the source takes the clamping form of its span.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "quorvellis/fixed_point.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/pixel_spans.hpp"

namespace corvane::quorvellis {

// The planes a walker writes: `dst` is the plane the operation writes (the
// light plane for operations 15 to 20), `light` the light plane it reads.
struct run_target {
  color* dst;
  const color* light;
  int stride;
};

// The planes of operation `op`: the light plane or the colour plane.
inline run_target run_target_for(pixel_op op, color* colour, color* light, int stride) {
  return {writes_light_plane(op) ? light : colour, light, stride};
}

// The transformed source planes of a textured draw, element (0, 0) of each,
// rows of `width` pixels; `unlit` is null when the draw is lit only.
struct sampled_source {
  const color* unlit;
  const color* lit;
  int width;
  int height;
};

// One row run before clipping: `count` pixels from column `x`, the
// texture walk starting at (u, v) and stepping (du, dv) per pixel.
struct row_run {
  int x;
  std::int64_t count;
  std::int32_t u = 0;
  std::int32_t v = 0;
  std::int32_t du = 0;
  std::int32_t dv = 0;
};

// The run between a row's left and right edge crossings (16.16 x), the
// texture walk spread from the left edge's (u, v) to the right one's. The
// divisions are the walker's own, remembered across rows.
template <bool Textured, typename Edge, typename Division>
row_run run_between(const Edge& left, std::int32_t left_x, const Edge& right, std::int32_t right_x,
                    Division& divide_u, Division& divide_v) {
  const int column = fixed::whole(left_x);
  row_run run{column, std::int64_t{fixed::whole(right_x)} - column};
  if constexpr (Textured) {
    if (run.count > 0) {
      run.u = left.u;
      run.v = left.v;
      run.du = divide_u(fixed::difference(right.u, left.u), run.count);
      run.dv = divide_v(fixed::difference(right.v, left.v), run.count);
    }
  }
  return run;
}

// Cuts the run to the clip's columns. A cut on the left moves the start of
// the texture walk by the pixels cut, so every kept pixel samples what it
// samples unclipped. False when nothing is left.
inline bool clip_run(row_run& run, const rect<int>& clip) {
  if (run.x < clip.x0) {
    const std::int64_t cut = std::int64_t{clip.x0} - run.x;
    if (cut >= run.count) return false;
    run.u = fixed::add(run.u, fixed::times(run.du, cut));
    run.v = fixed::add(run.v, fixed::times(run.dv, cut));
    run.count -= cut;
    run.x = clip.x0;
  }
  run.count = std::min(run.count, std::int64_t{clip.x1} - run.x);
  return run.count > 0;
}

// Whether every sample of a run along one axis (first at start + step / 2,
// then one step per pixel) lies in [0, size) whole pixels without wrapping.
inline bool samples_inside(std::int32_t start, std::int32_t step, std::int64_t count, int size) {
  const std::int64_t first = std::int64_t{start} + (step >> 1);
  const std::int64_t last = first + std::int64_t{step} * (count - 1);
  const std::int64_t low = std::min(first, last);
  const std::int64_t high = std::max(first, last);
  return low >= 0 && high <= INT32_MAX && (high >> 16) < size;
}

// The runs of a textured walker bound to one operation.
class textured_runs {
 public:
  textured_runs(const run_target& target, const sampled_source& source, pixel_op op)
      : target_(target), source_(source), span_(span_for(op)), clamped_(clamped_span_for(op)) {}

  // A run of row y that lies inside the target.
  void operator()(int y, const row_run& run) const {
    const std::ptrdiff_t at = std::ptrdiff_t{y} * target_.stride + run.x;
    const int count = static_cast<int>(run.count);
    if (samples_inside(run.u, run.du, count, source_.width) && samples_inside(run.v, run.dv, count, source_.height))
      span_(target_.dst + at, target_.light + at, source_.unlit, source_.lit, source_.width, run.u, run.v, run.du,
            run.dv, count);
    else
      clamped_(target_.dst + at, target_.light + at, source_.unlit, source_.lit, source_.width, source_.height,
               run.u, run.v, run.du, run.dv, count);
  }

 private:
  run_target target_;
  sampled_source source_;
  span_fn span_;
  clamped_span_fn clamped_;
};

// The runs of a solid walker bound to one operation and its two colours.
class solid_runs {
 public:
  solid_runs(const run_target& target, color unlit, color lit, pixel_op op)
      : target_(target), unlit_(unlit), lit_(lit), span_(solid_span_for(op)) {}

  void operator()(int y, const row_run& run) const {
    const std::ptrdiff_t at = std::ptrdiff_t{y} * target_.stride + run.x;
    span_(target_.dst + at, target_.light + at, unlit_, lit_, static_cast<int>(run.count));
  }

 private:
  run_target target_;
  color unlit_;
  color lit_;
  solid_span_fn span_;
};

}  // namespace corvane::quorvellis
