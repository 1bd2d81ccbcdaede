// Placeholder art sheets and their PNG form.
#include "tools/content/art_sheet.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "util/image/png.hpp"

namespace corvane::content {
namespace {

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
  EXPECT_EQ(sheet(0, 0), 0x7f800000u);
  EXPECT_EQ(sheet(1, 0), 0xff000000u);
  const std::string png = art_sheet_png(sheet);
  EXPECT_EQ(art_sheet_png(sheet), png);
  EXPECT_EQ(decode_png(png), sheet);
}

TEST(ArtSheet, RefusesBadEntries) {
  for (const char* text : {"picture\n", "cell 4 4\nfill 0xffffff\n", "cell 4 4\npicture\nfill red\n",
                           "cell 4 4\npicture\nrect 0 0 -1 1 0xffffff\n", "cell 4 4\npicture\nblob\n", "cell 4 4\n",
                           "cell 4 4\npicture\ntext 0 0 0 0xffffff a\n", "cell 5000 4\ncolumns 2\n"}) {
    EXPECT_THROW(draw_art_sheet(text, block_glyphs()), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace corvane::content
