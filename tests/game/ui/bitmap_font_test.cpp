/*
 * Checks how 8x8 bitmap fonts turn a table of one byte per glyph row into images of size 8 or 16,
 * with ink, shadow and transparent pixels. Some tests use the "default" font of the mounted
 * fixtures; others write a font file with put_font and then load it by name. The order matters,
 * because the table read on the first load of a name is kept. The rest covers files that are too
 * short or too long, high character codes and refused sizes.
 */
#include "game/ui/bitmap_font.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/font_cache.hpp"
#include "game/ui/resource_archive.hpp"
#include "support/temp_folder.hpp"
#include "support/ui_fixtures.hpp"
#include "tools/content/bitmap_font_writer.hpp"

namespace corvane::vantrel {
namespace {

// The high byte tells transparent from opaque, so black is a visible shadow colour and not the
// same as transparent.
constexpr unsigned int white = 0x00ffffff, light_grey = 0x00c0c0c0, dark_grey = 0x00808080, black = 0,
                       transparent = 0xff000000;

using pixel_map = std::map<std::pair<int, int>, unsigned int>;

// Every pixel of the glyph image; those not listed must be transparent.
void expect_image(const glyph& g, int size, const pixel_map& listed) {
  // On a wrong size this returns before any pixel is read, but only from the helper; the calling
  // test goes on.
  ASSERT_EQ(g.image.size(), (quorvellis::vector2<int>{size, size}));
  EXPECT_EQ(g.x_offset, 0);
  EXPECT_EQ(g.y_offset, 0);
  EXPECT_EQ(g.advance, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const auto found = listed.find({x, y});
      EXPECT_EQ(g.image.pixel(x, y), found == listed.end() ? transparent : found->second) << x << ", " << y;
    }
}

class BitmapFont : public ::testing::Test {
 protected:
  void SetUp() override { testing::mount_ui_fixtures(); }

  // A font file of this test's own, in a folder mounted after the fixtures.
  void put_font(const std::string& name, const std::string& bytes) {
    // Later calls write into the same folder, which is mounted only once, after its first file is
    // there.
    folder.put("fonts/" + name + ".fnt", bytes);
    if (!mounted) resource_archive.add_directory(folder.path().string());
    mounted = true;
  }

  corvane::testing::temp_folder folder;
  bool mounted = false;
};

TEST_F(BitmapFont, SmallGlyphHasAOnePixelShadow) {
  const auto f = get_font("default", 8);
  EXPECT_EQ(f->ascent(), 0);
  EXPECT_EQ(f->descent(), 8);
  EXPECT_EQ(f->line_height(), 8);
  // The shadow of ink (3, 2) lies one pixel right and one down, at (4, 3).
  expect_image(f->load_glyph('\x01'), 8, {{{3, 2}, white}, {{4, 3}, black}});
}

TEST_F(BitmapFont, LargeGlyphIsDoubledShadedAndShadowed) {
  const auto f = get_font("default", 16);
  EXPECT_EQ(f->ascent(), 0);
  EXPECT_EQ(f->descent(), 16);
  EXPECT_EQ(f->line_height(), 16);
  // Ink (3, 2) becomes the 2 x 2 block at (6, 4), darker towards the lower right. Its shadow is
  // the same block moved by two pixels, to (8, 6).
  expect_image(f->load_glyph('\x01'), 16,
               {{{6, 4}, white}, {{7, 4}, light_grey}, {{6, 5}, light_grey}, {{7, 5}, dark_grey},
                {{8, 6}, black}, {{9, 6}, black}, {{8, 7}, black}, {{9, 7}, black}});
}

TEST_F(BitmapFont, LargeGlyphSmoothsADiagonalStep) {
  const glyph& g = get_font("default", 16)->load_glyph('\x02');
  // Two filled 4-neighbours each: filled, so neither transparent nor shadow.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 1}, {1, 2}}) {
    // The exact shade is left open; the pixel only has to count as ink.
    EXPECT_NE(g.image.pixel(x, y), transparent) << x << ", " << y;
    EXPECT_NE(g.image.pixel(x, y), black) << x << ", " << y;
  }
  // One filled neighbour only.
  EXPECT_EQ(g.image.pixel(0, 2), transparent);
  EXPECT_EQ(g.image.pixel(3, 0), transparent);
}

TEST_F(BitmapFont, BlankGlyphsAreTransparentImages) {
  for (const int size : {8, 16}) {
    const glyph& g = get_font("default", size)->load_glyph(' ');
    expect_image(g, size, {});
  }
}

TEST_F(BitmapFont, AShortFileLeavesTheRestBlank) {
  // 100 bytes fill glyphs 0 to 11 (96 bytes) and half of glyph 12.
  put_font("short", std::string(100, '\xff'));
  const auto f = get_font("short", 8);
  // Bytes 96..99 are rows 0..3 of glyph 12.
  EXPECT_EQ(f->load_glyph('\x0c').image.pixel(7, 3), white);
  // The shadow of row 3 falls on row 4 from column 1 on; column 0 has no ink to its upper left,
  // and row 5 has none above it.
  EXPECT_EQ(f->load_glyph('\x0c').image.pixel(1, 4), black);
  EXPECT_EQ(f->load_glyph('\x0c').image.pixel(0, 4), transparent);
  EXPECT_EQ(f->load_glyph('\x0c').image.pixel(1, 5), transparent);
  expect_image(f->load_glyph('\x0d'), 8, {});
  expect_image(f->load_glyph('\xff'), 8, {});
}

// Codes from 0x80 read their own rows, not rows below the table.
TEST_F(BitmapFont, HighCodesHaveTheirOwnGlyphs) {
  content::bitmap_font_glyphs glyphs;
  glyphs.set_ink(0xc1, 5, 6);
  glyphs.set_ink(0xff, 0, 7);
  put_font("high", glyphs.fnt_bytes());
  const auto f = get_font("high", 8);
  expect_image(f->load_glyph('\xc1'), 8, {{{5, 6}, white}, {{6, 7}, black}});
  // The shadow would fall on row 8, outside the image, and is cut off.
  expect_image(f->load_glyph('\xff'), 8, {{{0, 7}, white}});
  // 0x41 is 0xc1 without its top bit, so a blank here shows that the two codes are kept apart.
  expect_image(f->load_glyph('\x41'), 8, {});
}

// The table is read on the first load of a name and kept, for both sizes,
// even when that load asked for a size that does not exist.
TEST_F(BitmapFont, BothSizesShareOneReadingOfTheFile) {
  content::bitmap_font_glyphs first;
  first.set_ink('A', 0, 0);
  put_font("once", first.fnt_bytes());
  try {
    get_font("once", 12);
    ADD_FAILURE() << "size 12 loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal size for 8x8 font: 12");
  }
  // The file is blank from here on, so ink found below can only come from the table read before.
  put_font("once", std::string(2048, '\0'));
  EXPECT_EQ(get_font("once", 8)->load_glyph('A').image.pixel(0, 0), white);
  EXPECT_EQ(get_font("once", 16)->load_glyph('A').image.pixel(0, 0), white);
}

// 256 glyphs of 8 rows make 2048 bytes; glyph 0 staying blank shows that the surplus does not run
// over into the start of the table.
TEST_F(BitmapFont, OnlyTheFirst2048BytesCount) {
  content::bitmap_font_glyphs glyphs;
  glyphs.set_ink(0xff, 7, 7);
  put_font("long", glyphs.fnt_bytes() + std::string(4096, '\xff'));
  expect_image(get_font("long", 8)->load_glyph('\xff'), 8, {{{7, 7}, white}});
  expect_image(get_font("long", 8)->load_glyph('\x00'), 8, {});
}

// Asks the loader directly instead of get_font. Even 32, a further doubling of 16, is refused.
TEST_F(BitmapFont, OtherSizesAreRefused) {
  for (const int size : {12, 0, -8, 32}) {
    try {
      load_bitmap_font("default", size);
      ADD_FAILURE() << size;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Illegal size for 8x8 font: " + std::to_string(size));
    }
  }
}

}  // namespace
}  // namespace corvane::vantrel
