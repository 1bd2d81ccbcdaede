/*
 * Opens the face once and hands it, with one shared glyph set, to draw_glyph for each wanted code.
 * Only ink is ever set, so a character without coverage leaves its glyph as constructed.
 */
#include "tools/content/font_rasterizer.hpp"

#include <algorithm>

#include "util/freetype_face.hpp"

namespace corvane::content {

namespace {

void draw_glyph(freetype_face& face, unsigned int code, const font_raster_options& options, bitmap_font_glyphs& glyphs) {
  const byte_array coverage = face.render_glyph(options.pixel_size, code);
  if (coverage.empty()) return;
  const int advance = face.advance(options.pixel_size, code);
  // The advance is centred rather than the ink, which keeps the space the font puts beside a
  // character: an advance of 6 gives left = 1. A glyph wider than the cell gets a negative left,
  // and the clamp below handles it.
  const int left = (bitmap_font_glyphs::glyph_size - advance) / 2;
  for (int y = coverage.y0(); y < coverage.y1(); ++y)
    for (int x = coverage.x0(); x < coverage.x1(); ++x) {
      // Ink past the cell (the low line, deep descenders) lands on its edge.
      const int column = std::clamp(left + x, 0, bitmap_font_glyphs::glyph_size - 1);
      // y counts downwards from the baseline, so with the default baseline of 7 a pixel at y = -1
      // lands on row 6.
      const int row = std::clamp(options.baseline + y, 0, bitmap_font_glyphs::glyph_size - 1);
      if (coverage(x, y) >= options.threshold) glyphs.set_ink(static_cast<int>(code), column, row);
    }
}

}  // namespace

bitmap_font_glyphs rasterize_font(const std::string& font_file, const font_raster_options& options) {
  freetype_face face(font_file);
  bitmap_font_glyphs glyphs;
  for (unsigned int code = 32; code < 256; ++code)
    if (code < 127 || code >= 160) draw_glyph(face, code, options, glyphs);
  return glyphs;
}

}  // namespace corvane::content
