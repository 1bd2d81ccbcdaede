/*
 * Checks the sheet's size before touching a glyph, so a refused sheet changes nothing. Each cell
 * is then passed over twice: once to find out whether it is drawn at all, once to copy it.
 */
#include "tools/content/glyph_sheet.hpp"

#include <stdexcept>

namespace corvane::content {

namespace {

constexpr int cells_per_row = 16;
constexpr int cell = bitmap_font_glyphs::glyph_size;

// Pixels are 0xTTRRGGBB: the top byte is the transparency.
bool inked(unsigned int pixel) { return (pixel >> 24) < 0x80; }

}  // namespace

void draw_glyphs_over(bitmap_font_glyphs& glyphs, const pixel_array& sheet) {
  const int rows = sheet.height() / cell;
  if (sheet.width() != cells_per_row * cell || sheet.height() % cell != 0 || rows < 1 ||
      rows * cells_per_row > bitmap_font_glyphs::glyph_count)
    throw std::invalid_argument("a glyph sheet is 128 pixels wide and 8 to 128 high in steps of 8");
  for (int code = 0; code < rows * cells_per_row; ++code) {
    // Code 65 is column 1 of row 4, so its cell starts at left 8, top 32.
    const int left = code % cells_per_row * cell, top = code / cells_per_row * cell;
    bool drawn = false;
    for (int y = 0; y < cell && !drawn; ++y)
      for (int x = 0; x < cell && !drawn; ++x) drawn = inked(sheet(left + x, top + y));
    if (!drawn) continue;
    // Writes blanks as well as ink; otherwise the old glyph would show through the new one.
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) glyphs.set_ink(code, x, y, inked(sheet(left + x, top + y)));
  }
}

}  // namespace corvane::content
