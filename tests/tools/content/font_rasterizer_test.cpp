// The ".fnt" font drawn from DejaVu Sans Mono, rendered by the game's loader.
#include "tools/content/font_rasterizer.hpp"

#include <gtest/gtest.h>

#include "game/ui/bitmap_font.hpp"
#include "game/ui/font.hpp"
#include "game/ui/resource_archive.hpp"
#include "support/temp_folder.hpp"
#include "tools/content/output_file.hpp"

namespace corvane::content {
namespace {

const bitmap_font_glyphs& dejavu_glyphs() {
  static const bitmap_font_glyphs glyphs = rasterize_font(read_input_file(default_font_source));
  return glyphs;
}

int ink_count(const bitmap_font_glyphs& glyphs, int code) {
  int count = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) count += glyphs.ink(code, x, y);
  return count;
}

TEST(FontRasterizer, PrintableLatinOneHasInkAndTheRestIsBlank) {
  const bitmap_font_glyphs& glyphs = dejavu_glyphs();
  for (int code = 0; code < 256; ++code) {
    // Letters and signs, accented letters included; small marks as "¸" may
    // vanish at this size.
    const bool drawn = (code > 32 && code < 127) || code >= 192;
    if (drawn) {
      EXPECT_GT(ink_count(glyphs, code), 0) << code;
    } else if (code <= 32 || (code >= 127 && code <= 160)) {
      EXPECT_EQ(ink_count(glyphs, code), 0) << code;
    }
  }
  // What reaches past the cell is kept on its edge row.
  EXPECT_TRUE(glyphs.ink('_', 3, 7));
  // The bar of "T" is its top row, the stem central.
  EXPECT_TRUE(glyphs.ink('T', 3, 1) || glyphs.ink('T', 4, 1));
  EXPECT_NE(ink_count(glyphs, 'l'), ink_count(glyphs, 'W'));
}

TEST(FontRasterizer, TheGameRendersItsGlyphsInkWhiteWithAShadow) {
  const corvane::testing::temp_folder folder;
  folder.put("fonts/dejavu8.fnt", dejavu_glyphs().fnt_bytes());
  vantrel::resource_archive.add_directory(folder.path().string());
  const auto small = vantrel::load_bitmap_font("dejavu8", 8);
  const vantrel::glyph& g = small->load_glyph('A');
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool ink = dejavu_glyphs().ink('A', x, y);
      const bool shadow = !ink && x > 0 && y > 0 && dejavu_glyphs().ink('A', x - 1, y - 1);
      EXPECT_EQ(g.image.pixel(x, y), ink ? 0x00ffffffu : shadow ? 0u : 0xff000000u) << x << ", " << y;
    }
}

TEST(FontRasterizer, AFileFreeTypeCannotReadThrows) {
  EXPECT_THROW(rasterize_font("not a font"), std::runtime_error);
}

}  // namespace
}  // namespace corvane::content
