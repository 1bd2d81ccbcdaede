// Hand-drawn glyphs laid over a font: an inked cell replaces its glyph
// whole, a blank one keeps it, and a sheet of the wrong shape is refused.
#include "tools/content/glyph_sheet.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane::content {
namespace {

constexpr unsigned int transparent = 0xff000000u, white = 0x00ffffffu, faint = 0xc0ffffffu;

pixel_array blank_sheet(int rows) {
  pixel_array sheet(0, 0, 128, rows * 8);
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet(x, y) = transparent;
  return sheet;
}

TEST(GlyphSheet, AnInkedCellReplacesItsGlyphWholeAndABlankOneKeepsIt) {
  bitmap_font_glyphs glyphs;
  glyphs.fill('0');
  glyphs.fill('1');
  pixel_array sheet = blank_sheet(4);
  // '0' is code 48: row 3, column 0. One opaque pixel, one faint one.
  sheet(2, 24 + 1) = white;
  sheet(3, 24 + 1) = faint;
  draw_glyphs_over(glyphs, sheet);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(glyphs.ink('0', x, y), x == 2 && y == 1) << x << ", " << y;
      EXPECT_TRUE(glyphs.ink('1', x, y)) << x << ", " << y;
    }
}

TEST(GlyphSheet, ASheetOfTheWrongShapeIsRefused) {
  bitmap_font_glyphs glyphs;
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{120, 8}, {128, 12}, {128, 0}, {128, 136}}) {
    pixel_array sheet(0, 0, width, height);
    EXPECT_THROW(draw_glyphs_over(glyphs, sheet), std::invalid_argument) << width << " x " << height;
  }
}

}  // namespace
}  // namespace corvane::content
