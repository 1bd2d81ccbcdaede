// The span families: one textured and one solid run per pixel operation,
// indexed by `pixel_op`, for pipelines that cut their shapes into
// horizontal runs.
//
// Every family shares one signature: `dst` is the plane written (the light
// plane for operations 15 to 20), `light` the light plane read by the pair
// and lit-only operations. The one-source operations take their source as
// the unlit one; the lit-only operations read only the lit one.
#pragma once

#include <array>
#include <cstdint>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_op.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;

// Sources address element (0, 0) of planes whose rows are src_stride pixels
// long; u, v, du, dv are signed 16.16. Each pixel samples the source at the
// centre of its step: first u + du / 2, v + dv / 2 (floor), then one step
// per pixel. Callers keep every sample inside the source.
using span_fn = void (*)(color* dst, const color* light, const color* unlit_src, const color* lit_src,
                         int src_stride, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                         int count);
using solid_span_fn = void (*)(color* dst, const color* light, color unlit_colour, color lit_colour, int count);

// The same runs with every sample moved to the nearest pixel of a source of
// width x height pixels (rows of `width`), for runs that would leave it.
using clamped_span_fn = void (*)(color* dst, const color* light, const color* unlit_src, const color* lit_src,
                                 int width, int height, std::int32_t u, std::int32_t v, std::int32_t du,
                                 std::int32_t dv, int count);

extern const std::array<span_fn, pixel_op_count> span_op;
extern const std::array<clamped_span_fn, pixel_op_count> clamped_span_op;
extern const std::array<solid_span_fn, pixel_op_count> solid_span_op;

inline span_fn span_for(pixel_op op) { return span_op[static_cast<std::size_t>(op)]; }
inline clamped_span_fn clamped_span_for(pixel_op op) { return clamped_span_op[static_cast<std::size_t>(op)]; }
inline solid_span_fn solid_span_for(pixel_op op) { return solid_span_op[static_cast<std::size_t>(op)]; }

// One run with the operation chosen from the draw: textured from the
// prepared sources (unlit null when lit only), or solid from the prepared
// colours. A blend mode outside 0 to 6 draws nothing.
void dispatch_span_op(color* colour, color* light, bitmap_data& bitmap, blend_mode mode, std::uint8_t alpha,
                      const color* unlit_src, const color* lit_src, int src_stride, std::int32_t u,
                      std::int32_t v, std::int32_t du, std::int32_t dv, int count);
void dispatch_solid_span_op(color* colour, color* light, blend_mode mode, color unlit_colour, color lit_colour,
                            int count);

}  // namespace corvane::quorvellis
