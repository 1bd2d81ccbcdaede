// Placeholder art sheets and their PNG form.
#include "tools/content/art_sheet.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/content/output_file.hpp"
#include "util/freetype_face.hpp"
#include "util/image/png.hpp"

namespace corvane::content {
namespace {

// Draws small sheets from text descriptions and compares single pixels with values worked out by
// hand. Stored pixels carry transparency in the top byte, 0x00 for opaque and 0xff for empty,
// whereas an eight-digit colour in a description carries opacity there. The glyphs made here keep
// digits easy to check: "1" is a solid block and "0" a single pixel in its top left corner.
bitmap_font_glyphs block_glyphs() {
  bitmap_font_glyphs glyphs;
  glyphs.fill('1');
  glyphs.set_ink('0', 0, 0);
  return glyphs;
}

TEST(ArtSheet, ShapesAndNumberedCopiesFillTheSheetRowByRow) {
  const std::string description =
      "cell 4 4\ncolumns 2\npicture\nfill 0x0000ff\nrect 1 1 2 2 0xff0000\ncopy\nline 0 3 3 3 0x00ff00\n"
      "numbered 2 0 0 1 0xffffff\n";
  const pixel_array sheet = draw_art_sheet(description, block_glyphs());
  // The picture, its copy and two numbered cells make four cells of 4 x 4; in two columns that is
  // 8 x 8.
  ASSERT_EQ(sheet.width(), 8);
  ASSERT_EQ(sheet.height(), 8);
  EXPECT_EQ(sheet(0, 0), 0x000000ffu);
  EXPECT_EQ(sheet(1, 1), 0x00ff0000u);
  EXPECT_EQ(sheet(0, 3), 0x000000ffu);  // the line is only on the copy
  EXPECT_EQ(sheet(4 + 2, 3), 0x0000ff00u);
  EXPECT_EQ(sheet(0, 4), 0x00ffffffu);      // "0": one pixel of ink
  EXPECT_EQ(sheet(1, 4), 0x000000ffu);
  EXPECT_EQ(sheet(4 + 3, 4 + 3), 0x00ffffffu);  // "1": all ink, clipped to the cell
}

TEST(ArtSheet, TranslucentColoursArePremultipliedAndPngKeepsThem) {
  const pixel_array sheet = draw_art_sheet("cell 2 1\npicture\nrect 0 0 1 1 0x80ff0000\n", block_glyphs());
  // Opacity 0x80 is stored as transparency 255 - 128 = 0x7f, and red 0xff is scaled by that
  // opacity to 0x80.
  EXPECT_EQ(sheet(0, 0), 0x7f800000u);
  // The rect covers one pixel, so this one is still empty, which differs from opaque black,
  // 0x00000000.
  EXPECT_EQ(sheet(1, 0), 0xff000000u);
  const std::string png = art_sheet_png(sheet);
  // Encoding the same sheet twice must give the same bytes.
  EXPECT_EQ(art_sheet_png(sheet), png);
  EXPECT_EQ(decode_png(png), sheet);
}

TEST(ArtSheet, PixelRowsPaintTheirPaletteAndLeaveDots) {
  const pixel_array sheet = draw_art_sheet(
      "cell 3 3\npicture\nfill 0x0000ff\npalette r 0xff0000\npalette g 0x8000ff00\npixels 1 0\nr.\n\n.g\nend\n"
      "rect 0 2 1 1 0x000000\n",
      block_glyphs());
  // The block starts at column 1, so the "r" of its first row lands on x 1.
  EXPECT_EQ(sheet(1, 0), 0x00ff0000u);
  EXPECT_EQ(sheet(2, 0), 0x000000ffu);  // "." keeps what was there
  EXPECT_EQ(sheet(1, 1), 0x000000ffu);
  // Half-opaque green replaces the blue below it: blending would have left some blue in the low
  // byte.
  EXPECT_EQ(sheet(2, 1), 0x7f008000u);  // the blank line is no row
  EXPECT_EQ(sheet(0, 0), 0x000000ffu);
  EXPECT_EQ(sheet(0, 2), 0x00000000u);  // drawing goes on after "end"
}

TEST(ArtSheet, PolygonsFillThePixelCentresInsideAndMirrorFlipsTheCell) {
  const pixel_array sheet =
      draw_art_sheet("cell 4 4\npicture\npolygon 0xffffff 0 0 4 0 0 4\ncopy\nmirror\n", block_glyphs());
  // A pixel is inside when its centre is: (2, 0) has its centre at 2.5, 0.5, and the sum 3 is
  // below the slanted edge's 4. Pixels whose centres lie exactly on that edge, such as (3, 0), are
  // left out of both lists.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}, {0, 2}})
    EXPECT_EQ(sheet(x, y), 0x00ffffffu) << x << ", " << y;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {1, 3}, {3, 2}})
    EXPECT_EQ(sheet(x, y), 0xff000000u) << x << ", " << y;
  // Mirroring takes x to 3 - x within the cell, so this pixel comes from (0, 0) and the next from
  // (2, 0).
  EXPECT_EQ(sheet(4 + 3, 0), 0x00ffffffu);  // the mirrored copy
  EXPECT_EQ(sheet(4 + 1, 0), 0x00ffffffu);
  EXPECT_EQ(sheet(4 + 0, 3), 0xff000000u);
  EXPECT_EQ(sheet(4 + 2, 1), 0x00ffffffu);
}

// Smoothed: the letter's inside is the colour, its edges the colour at part
// opacity (premultiplied), over what was there.
TEST(ArtSheet, LetteringBlendsTheFacesCoverage) {
  freetype_face face(read_input_file(lettering_font_source));
  const pixel_array sheet = draw_art_sheet(
      "cell 24 24\npicture\nrect 0 0 24 1 0x0000ff\nlettering 2 0 20 0xffffff I\n", block_glyphs(), &face);
  int solid = 0, partial = 0;
  // Row 0 holds the opaque blue rect, where partial coverage would not show as partial opacity, so
  // counting starts below it.
  for (int y = 1; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const std::uint32_t p = sheet(x, y);
      const std::uint32_t opacity = 255 - (p >> 24);
      solid += p == 0x00ffffffu;
      if (opacity > 0 && opacity < 255) {
        ++partial;
        // White scaled by its opacity has that opacity in its colour channels: at 128 the pixel
        // would be 0x7f808080.
        EXPECT_EQ(p & 0xff, opacity) << x << ", " << y;
        EXPECT_EQ((p >> 8) & 0xff, opacity) << x << ", " << y;
      }
    }
  EXPECT_GT(solid, 20);
  EXPECT_GT(partial, 0);
  EXPECT_EQ(sheet(23, 0), 0x000000ffu);  // untouched beside the letter
}

TEST(ArtSheet, RefusesBadEntries) {
  // Among these are drawing before any picture, an unknown word, a negative width, a pixel block
  // without its "end", a character missing from the palette, a polygon of two points, and
  // lettering when no face is passed.
  for (const char* text : {"picture\n", "cell 4 4\nfill 0xffffff\n", "cell 4 4\npicture\nfill red\n",
                           "cell 4 4\npicture\nrect 0 0 -1 1 0xffffff\n", "cell 4 4\npicture\nblob\n", "cell 4 4\n",
                           "cell 4 4\npicture\ntext 0 0 0 0xffffff a\n", "cell 5000 4\ncolumns 2\n",
                           "cell 4 4\npicture\npixels 0 0\n..\n", "cell 4 4\npicture\npixels 0 0\nx\nend\n",
                           "cell 4 4\npicture\npalette .. 0xffffff\n", "cell 4 4\npicture\npolygon 0xffffff 0 0 1 1\n",
                           "cell 4 4\npicture\nlettering 0 0 12 0xffffff a\n", "cell 4 4\npixels 0 0\nend\n"}) {
    EXPECT_THROW(draw_art_sheet(text, block_glyphs()), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace corvane::content
