// The 8 x 8 bitmap font drawn from a scalable font through FreeType: each
// character's coverage thresholded to ink, on a common baseline, centred in
// its cell. Codes 32..126 and 160..255 (Latin-1, which are also their
// Unicode code points) are drawn; the others stay blank.
#pragma once

#include <string>

#include "tools/content/bitmap_font_writer.hpp"

namespace corvane::content {

inline constexpr const char* default_font_source = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct font_raster_options {
  int pixel_size = 10;
  // Baseline row: ink above it and up to 8 - baseline rows below; ink past
  // the cell is drawn on its edge rows.
  int baseline = 7;
  // Coverage 0..255 at or above which a pixel is ink.
  int threshold = 80;
};

// Throws FreeType's std::runtime_error for a file it cannot read.
bitmap_font_glyphs rasterize_font(const std::string& font_file, const font_raster_options& options = {});

}  // namespace corvane::content
