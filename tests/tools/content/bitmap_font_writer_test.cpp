/*
 * Checks the font table byte by byte: 256 glyphs of eight rows, one byte a row, make 2048 bytes,
 * and glyph c's row y is byte 8 * c + y.
 */
#include "tools/content/bitmap_font_writer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace corvane::content {
namespace {

TEST(BitmapFontWriter, GlyphRowsInCodeOrderBitZeroLeftmost) {
  bitmap_font_glyphs glyphs;
  glyphs.set_ink(0, 0, 0);
  glyphs.set_ink(1, 7, 2);
  glyphs.set_ink(0xff, 3, 7);
  glyphs.fill('A');
  glyphs.set_ink('A', 4, 5, false);
  const std::string file = glyphs.fnt_bytes();
  ASSERT_EQ(file.size(), 2048u);
  std::string expected(2048, '\0');
  expected[0] = '\x01';
  // Column 7 is the highest bit, 0x80, and row 2 of glyph 1 is byte 10.
  expected[8 + 2] = '\x80';
  expected[8 * 0xff + 7] = '\x08';
  // Clearing column 4 in row 5 takes 0x10 from 0xff and leaves 0xef.
  for (int row = 0; row < 8; ++row) expected[8 * 'A' + row] = row == 5 ? '\xef' : '\xff';
  EXPECT_EQ(file, expected);
  EXPECT_TRUE(glyphs.ink('A', 3, 5));
  EXPECT_FALSE(glyphs.ink('A', 4, 5));
}

TEST(BitmapFontWriter, RefusesPlacesOutsideTheTable) {
  bitmap_font_glyphs glyphs;
  EXPECT_THROW(glyphs.set_ink(256, 0, 0), std::out_of_range);
  EXPECT_THROW(glyphs.set_ink(-1, 0, 0), std::out_of_range);
  EXPECT_THROW(glyphs.set_ink(0, 8, 0), std::out_of_range);
  EXPECT_THROW(glyphs.ink(0, 0, -1), std::out_of_range);
  // The refused calls must leave the table blank.
  EXPECT_EQ(glyphs.fnt_bytes(), std::string(2048, '\0'));
}

}  // namespace
}  // namespace corvane::content
