// The image of a FreeType glyph: its anti-aliased coverage turned into an
// embossed grey shape over a black copy of itself one pixel right and down,
// both with the coverage as opacity.
#pragma once

#include "quorvellis/bitmap.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::vantrel {

// (width + 1) x (height + 1) pixels for a coverage map of width x height
// (its position is ignored), with the top-left corner at the map's first
// cell. About 192/255 of full brightness inside, brighter along the top and
// left edges, darker along the bottom and right ones.
quorvellis::bitmap embossed_glyph_image(const byte_array& coverage);

}  // namespace corvane::vantrel
