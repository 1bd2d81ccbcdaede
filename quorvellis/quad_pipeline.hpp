// The quad pipelines: one convex quadrilateral in 16.16 fixed point,
// textured from a bitmap with affine texture coordinates or filled with one
// colour, in every blend mode. The unclipped form is for quads whose every
// run lies inside the target; the clipped form writes only inside its clip
// rectangle, which must lie inside the target planes, and gives there the
// very pixels of the unclipped form.
//
// Vertices are listed around the polygon in either winding; x, y are target
// pixels from plane element (0, 0), u, v source pixels. Samples that would
// fall outside the source take its nearest pixel.
#pragma once

#include <cstdint>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;

// A null bitmap draws opaque white through the options' transforms; a bitmap
// without pixels draws nothing. The orientation flags are not read.
void raster_quad(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
                 const quad_vertex* vertices, int count);
void raster_quad_clipped(color* colour, color* light, int stride, bitmap_data* bitmap,
                         const render_options& options, const quad_vertex* vertices, int count,
                         const rect<int>& clip);

// The dispatchers, with the sources or colours prepared: they choose the
// operation by blend mode, source case and opacity. Sources address element
// (0, 0) of planes of the bitmap's size (unlit null when lit only).
void raster_quad_textured(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                          std::uint8_t alpha, const color* unlit_src, const color* lit_src, int src_stride,
                          const quad_vertex* vertices, int count);
void raster_quad_solid(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                       color lit_colour, const quad_vertex* vertices, int count);
void raster_quad_clipped_textured(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                                  std::uint8_t alpha, const color* unlit_src, const color* lit_src,
                                  int src_stride, const quad_vertex* vertices, int count, const rect<int>& clip);
void raster_quad_clipped_solid(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                               color lit_colour, const quad_vertex* vertices, int count, const rect<int>& clip);

}  // namespace corvane::quorvellis
