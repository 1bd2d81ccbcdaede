// Hand-drawn glyphs laid over a rasterized 8 x 8 font: a sheet of 8 x 8
// cells, 16 to a row, cell n standing for character code n. A cell with any
// opaque pixel replaces that glyph whole (ink where a pixel is more than
// half opaque); a blank cell keeps the glyph as it was.
#pragma once

#include "tools/content/bitmap_font_writer.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::content {

// Throws std::invalid_argument when the sheet is not 128 pixels wide or its
// height is not a whole number of cell rows up to 16.
void draw_glyphs_over(bitmap_font_glyphs& glyphs, const pixel_array& sheet);

}  // namespace corvane::content
