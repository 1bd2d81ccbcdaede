// How every software pipeline prepares the sources of a draw and chooses
// its pixel operation, once per draw.
#pragma once

#include <cstdint>
#include <optional>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_op.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;

// Element (0, 0) of the two transformed planes of a textured draw, rows of
// the bitmap's width. `unlit` is null when the draw is lit only; the two
// are the same plane exactly when the transforms are equal.
struct textured_sources {
  const color* unlit;
  const color* lit;
};

// Draws whose unlit transform is all zero in blend modes 0 and 1 read the
// lit source only.
textured_sources prepare_sources(bitmap_data& bitmap, const render_options& options);

// The colours of a fill: each transform applied to opaque white, then
// scaled by the alpha.
struct solid_colours {
  color unlit;
  color lit;
};

solid_colours prepare_colours(const render_options& options);

source_case source_case_of(const color* unlit_src, const color* lit_src);

// Copy for opaque sources, key for sources of only opaque and fully
// transparent pixels, blend otherwise or when the alpha is not 255.
enum class opacity_choice { copy, key, blend };

opacity_choice choose_by_opacity(std::uint8_t alpha, bitmap_data& bitmap);

// No operation for blend modes outside 0 to 6. The bitmap's opacity is
// analysed only for modes 0 and 6 at alpha 255.
std::optional<pixel_op> select_textured_op(blend_mode mode, std::uint8_t alpha, bitmap_data& bitmap,
                                           source_case sources);
std::optional<pixel_op> select_textured_op(blend_mode mode, opacity_choice opacity, source_case sources);

// The solid draw is a pair when the colours differ; the key and lit-only
// forms are never chosen.
std::optional<pixel_op> select_solid_op(blend_mode mode, color unlit, color lit);

}  // namespace corvane::quorvellis
