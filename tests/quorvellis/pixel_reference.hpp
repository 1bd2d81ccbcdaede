// A plain model of the software rasterizer's arithmetic, written straight
// from the operation tables, one obvious function per operation, with no
// fast paths beyond those the tables themselves name. The optimised runs,
// loops and pipelines are checked against it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/pixel_op.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis::reference {

// Destination d, light L, unlit source u, lit source l (one-source
// operations read u). Channel sums that a premultiplied source keeps within
// a byte saturate for other sources.
color pixel(pixel_op op, color d, color L, color u, color l);

// The colour step and then the alpha step of a transformed source plane.
color transformed(color p, const color_transform& transform, std::uint8_t alpha);

// Opaque white through the transform, scaled by the alpha.
color solid_colour(const color_transform& transform, std::uint8_t alpha);

std::optional<pixel_op> textured_op(blend_mode mode, std::uint8_t alpha, bool has_translucent, bool is_opaque,
                                    source_case sources);
std::optional<pixel_op> solid_op(blend_mode mode, color unlit, color lit);

// Two target planes of one size, rows of `width` pixels.
struct planes {
  int width = 0;
  int height = 0;
  std::vector<color> colour;
  std::vector<color> light;
};

// A same-size, unmirrored blit of the source's colour plane from
// `source_area` to the destination corner, and a fill of `area`.
void blit(planes& target, const planes& source, vector2<int> corner, const rect<int>& source_area,
          const render_options& options);
void fill(planes& target, color fill_colour, const rect<int>& area, const render_options& options);

// A convex polygon (untextured when `source` is null) by the closed forms of
// its scan-line walk: in each row, each side's x, u and v are its edge's
// values at the middle of the row, the row's steps are truncated, and
// samples outside the source take its nearest pixel. False, with the target
// partly drawn, when some row is not crossed by exactly two edges.
bool quad(planes& target, const planes* source, const std::vector<quad_vertex>& vertices,
          const render_options& options);

}  // namespace corvane::quorvellis::reference
