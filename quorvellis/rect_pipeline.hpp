// The rectangle pipeline: unscaled, unmirrored blits and fills of
// axis-aligned rectangles, one operation chosen per rectangle.
//
// The loop families share the spans' conventions (quorvellis/pixel_spans):
// `dst` is the plane written, `light` the light plane read, one-source
// operations read the unlit source. Every loop runs `height` rows of
// `width` pixels, advancing the target pointers by `stride` and the
// sources by `src_stride`.
#pragma once

#include <array>
#include <cstdint>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/pixel_op.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;

using rect_fn = void (*)(color* dst, const color* light, int stride, const color* unlit_src, const color* lit_src,
                         int src_stride, int width, int height);
using solid_rect_fn = void (*)(color* dst, const color* light, int stride, color unlit_colour, color lit_colour,
                               int width, int height);

extern const std::array<rect_fn, pixel_op_count> rect_op;
extern const std::array<solid_rect_fn, pixel_op_count> solid_rect_op;

// Chooses the operation from the draw and runs its loop; sources address
// the rectangle's first source pixel (unlit null when lit only).
void dispatch_rect_op(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                      std::uint8_t alpha, const color* unlit_src, const color* lit_src, int src_stride, int width,
                      int height);
void dispatch_solid_rect_op(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                            color lit_colour, int width, int height);

// `colour` and `light` address the destination rectangle's corner. With a
// bitmap, `area` is the source rectangle in bitmap pixels (the destination
// has its size); without one it is {0, 0, width, height} and the options'
// transforms already carry the fill colour. Nothing is clipped.
void raster_rect(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
                 const rect<int>& area);

}  // namespace corvane::quorvellis
