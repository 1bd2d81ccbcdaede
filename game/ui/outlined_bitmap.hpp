// Rings of colour around a bitmap's shape, as the tile glow draws them.
#pragma once

#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/color_transform.hpp"

namespace corvane::vantrel {

// A bitmap larger by one pixel per ring on every side that holds only the
// rings: ring 0 on the transparent pixels next (left, right, above, below)
// to the shape, ring k next to ring k - 1. The shape's own area and all else
// stay fully transparent. The shape is every pixel of `source` that is not
// fully transparent. Each ring is found in one top-to-bottom, left-to-right
// pass that sees its own new pixels, so a ring of the previous ring's colour
// floods right and down.
quorvellis::bitmap make_outlined_bitmap(const quorvellis::bitmap& source, const std::vector<quorvellis::color>& rings);

}  // namespace corvane::vantrel
