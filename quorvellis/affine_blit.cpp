/*
 * Draws a quad row by row onto a colour and a light plane, from a bitmap or in solid colours.
 * raster_affine_blit chooses between the two and prepares the sources or colours; the dispatchers
 * then select a pixel operation and give walk the matching run drawer. walk moves a left and a
 * right edge down the rows together, forms the run between them, clips it and hands it on.
 */
#include "quorvellis/affine_blit.hpp"

#include <algorithm>

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/fixed_point.hpp"
#include "quorvellis/pixel_op_selection.hpp"
#include "quorvellis/raster_runs.hpp"

namespace corvane::quorvellis {

namespace {

// One side of the quad: x at the top of the row, u and v at its middle.
struct affine_edge {
  std::int32_t x, u, v;
  std::int32_t dx, du, dv;

  // Slopes are per row and rounded down, also for edges that lean left: a difference of -10 over 3
  // rows gives -4, not -3. rows must be above 0.
  affine_edge(const quad_vertex& top, const quad_vertex& bottom, int rows)
      : dx(fixed::floor_div(fixed::difference(bottom.x, top.x), rows)),
        du(fixed::floor_div(fixed::difference(bottom.u, top.u), rows)),
        dv(fixed::floor_div(fixed::difference(bottom.v, top.v), rows)) {
    x = top.x;
    // Half a step moves u and v from the top of the first row to its middle; x stays at the top.
    u = fixed::add(top.u, du >> 1);
    v = fixed::add(top.v, dv >> 1);
  }

  void step(std::int64_t rows) {
    x = fixed::add(x, fixed::times(dx, rows));
    u = fixed::add(u, fixed::times(du, rows));
    v = fixed::add(v, fixed::times(dv, rows));
  }
};

template <bool Textured, typename Runs>
void walk(const quad_vertices& quad, const rect<int>& clip, const Runs& runs) {
  const quad_vertex& top_left = quad[0];
  const quad_vertex& top_right = quad[1];
  const quad_vertex& bottom_left = quad[2];
  const quad_vertex& bottom_right = quad[3];
  const int top = fixed::whole(top_left.y);
  const int bottom = fixed::whole(bottom_left.y);
  // Besides skipping empty and upside-down quads, this keeps rows above 0 for the divisions in
  // affine_edge.
  if (bottom <= top) return;
  const int rows = bottom - top;
  affine_edge left(top_left, bottom_left, rows);
  affine_edge right(top_right, bottom_right, rows);

  // With rows 2 to 10 and a clip of 5 to 8, first is 5 and end is 8: both edges skip 3 rows and
  // rows 5, 6 and 7 are walked. The slopes still come from the full height, so clipping does not
  // shift the samples.
  const std::int64_t first = std::max(top, clip.y0);
  const std::int64_t end = std::min(bottom, clip.y1);
  if (first >= end) return;
  left.step(first - top);
  right.step(first - top);
  fixed::repeated_division<fixed::floor_div> divide_u, divide_v;
  for (std::int64_t y = first; y < end; ++y) {
    row_run run = run_between<Textured>(left, left.x, right, right.x, divide_u, divide_v);
    if (run.count > 0 && clip_run(run, clip)) runs(static_cast<int>(y), run);
    // The edges advance even when the row had nothing to draw, since the next row's position
    // builds on this one.
    left.step(1);
    right.step(1);
  }
}

}  // namespace

void dispatch_affine_walker(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                            std::uint8_t alpha, const color* unlit_src, const color* lit_src, int src_stride,
                            const quad_vertices& quad, const rect<int>& clip) {
  const auto op = select_textured_op(mode, alpha, bitmap, source_case_of(unlit_src, lit_src));
  if (!op) return;
  walk<true>(quad, clip,
             textured_runs(run_target_for(*op, colour, light, stride), {unlit_src, lit_src, src_stride, bitmap.height},
                           *op));
}

void dispatch_solid_affine_walker(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                                  color lit_colour, const quad_vertices& quad, const rect<int>& clip) {
  const auto op = select_solid_op(mode, unlit_colour, lit_colour);
  if (!op) return;
  walk<false>(quad, clip, solid_runs(run_target_for(*op, colour, light, stride), unlit_colour, lit_colour, *op));
}

void raster_affine_blit(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
                        const quad_vertices& quad, const rect<int>& clip) {
  if (!bitmap) {
    const solid_colours colours = prepare_colours(options);
    dispatch_solid_affine_walker(colour, light, stride, options.blend_mode, colours.unlit, colours.lit, quad, clip);
    return;
  }
  // Checked before any source is prepared, as there would be no nearest pixel to sample.
  if (bitmap->width <= 0 || bitmap->height <= 0) return;
  const textured_sources sources = prepare_sources(*bitmap, options);
  dispatch_affine_walker(colour, light, stride, *bitmap, options.blend_mode, options.alpha, sources.unlit,
                         sources.lit, bitmap->width, quad, clip);
}

}  // namespace corvane::quorvellis
