/*
 * Turns a quad and its drawing options into one chosen pixel operation and a scan-line walk that
 * feeds it row runs. The entries taking options first prepare the transformed source planes or a
 * pair of solid colours; those given them ready-made join at the choice of operation. If that
 * choice yields none, nothing is drawn. Clipping is a template parameter carried down to the walk,
 * so the unclipped entries pass an empty rectangle that is not read.
 */
#include "quorvellis/quad_pipeline.hpp"

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/pixel_op_selection.hpp"
#include "quorvellis/quad_walk.hpp"

namespace corvane::quorvellis {

namespace {

template <bool Clipped>
void textured(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode, std::uint8_t alpha,
              const color* unlit_src, const color* lit_src, int src_stride, const quad_vertex* vertices, int count,
              const rect<int>& clip) {
  // Which of the two source pointers are set decides the source case, so a lit-only draw must pass
  // a null unlit_src rather than a dummy plane.
  const auto op = select_textured_op(mode, alpha, bitmap, source_case_of(unlit_src, lit_src));
  if (!op) return;
  // src_stride becomes the source's width as well as its row length: samples are tested against
  // it, so it must equal the bitmap's width. With padded rows, a sample in the padding would count
  // as inside the source.
  const textured_runs runs(run_target_for(*op, colour, light, stride), {unlit_src, lit_src, src_stride, bitmap.height},
                           *op);
  quad_walk::walk<true, Clipped>(vertices, count, clip, runs);
}

template <bool Clipped>
void solid(color* colour, color* light, int stride, blend_mode mode, color unlit_colour, color lit_colour,
           const quad_vertex* vertices, int count, const rect<int>& clip) {
  const auto op = select_solid_op(mode, unlit_colour, lit_colour);
  if (!op) return;
  const solid_runs runs(run_target_for(*op, colour, light, stride), unlit_colour, lit_colour, *op);
  // Without texture the runs carry just a column and a count; u, v of the vertices are not read.
  quad_walk::walk<false, Clipped>(vertices, count, clip, runs);
}

template <bool Clipped>
void entry(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
           const quad_vertex* vertices, int count, const rect<int>& clip) {
  // The opacity is not handed on separately here as it is for a bitmap: it can act on a solid draw
  // through prepare_colours alone, which gets the whole options.
  if (!bitmap) {
    const solid_colours colours = prepare_colours(options);
    solid<Clipped>(colour, light, stride, options.blend_mode, colours.unlit, colours.lit, vertices, count, clip);
    return;
  }
  // No pixel to sample, not even a clamped one.
  if (bitmap->width <= 0 || bitmap->height <= 0) return;
  const textured_sources sources = prepare_sources(*bitmap, options);
  textured<Clipped>(colour, light, stride, *bitmap, options.blend_mode, options.alpha, sources.unlit, sources.lit,
                    bitmap->width, vertices, count, clip);
}

}  // namespace

void raster_quad(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
                 const quad_vertex* vertices, int count) {
  entry<false>(colour, light, stride, bitmap, options, vertices, count, {});
}

void raster_quad_clipped(color* colour, color* light, int stride, bitmap_data* bitmap,
                         const render_options& options, const quad_vertex* vertices, int count,
                         const rect<int>& clip) {
  entry<true>(colour, light, stride, bitmap, options, vertices, count, clip);
}

void raster_quad_textured(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                          std::uint8_t alpha, const color* unlit_src, const color* lit_src, int src_stride,
                          const quad_vertex* vertices, int count) {
  textured<false>(colour, light, stride, bitmap, mode, alpha, unlit_src, lit_src, src_stride, vertices, count, {});
}

void raster_quad_solid(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                       color lit_colour, const quad_vertex* vertices, int count) {
  solid<false>(colour, light, stride, mode, unlit_colour, lit_colour, vertices, count, {});
}

void raster_quad_clipped_textured(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                                  std::uint8_t alpha, const color* unlit_src, const color* lit_src,
                                  int src_stride, const quad_vertex* vertices, int count, const rect<int>& clip) {
  textured<true>(colour, light, stride, bitmap, mode, alpha, unlit_src, lit_src, src_stride, vertices, count, clip);
}

void raster_quad_clipped_solid(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                               color lit_colour, const quad_vertex* vertices, int count, const rect<int>& clip) {
  solid<true>(colour, light, stride, mode, unlit_colour, lit_colour, vertices, count, clip);
}

}  // namespace corvane::quorvellis
