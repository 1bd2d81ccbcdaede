// The affine blit pipeline: scaled, mirrored and transposed bitmap blits.
// The orientation travels entirely in the texture coordinates of a quad in
// the corner order top-left, top-right, bottom-left, bottom-right; the rows
// come from the left edge (the y of the right-hand corners is not read).
// Sampling is nearest-neighbour at pixel centres, every step rounded toward
// negative infinity.
#pragma once

#include <cstdint>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;

// Writes only inside `clip`, which must lie inside the target planes, with
// the pixels the unclipped walk gives there; samples outside the source
// take its nearest pixel. A null bitmap draws opaque white through the
// transforms, a bitmap without pixels nothing.
void raster_affine_blit(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
                        const quad_vertices& quad, const rect<int>& clip);

// The dispatchers, with the sources or colours prepared.
void dispatch_affine_walker(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                            std::uint8_t alpha, const color* unlit_src, const color* lit_src, int src_stride,
                            const quad_vertices& quad, const rect<int>& clip);
void dispatch_solid_affine_walker(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                                  color lit_colour, const quad_vertices& quad, const rect<int>& clip);

}  // namespace corvane::quorvellis
