/*
 * Checks the metrics and images of fonts obtained from get_font, first against fixed expectations
 * and then against FreeType driven directly on the same font file. The fixture mounts the UI
 * fixtures before each test, so the font names resolve. For the comparison, a second library and
 * face render each of the 256 codes at several sizes; the rendered coverage is copied into an
 * array and passed through embossed_glyph_image, so the expected image is that function's result
 * rather than stored pixels.
 */
#include "game/ui/freetype_font.hpp"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "game/ui/embossed_glyph.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/resource_archive.hpp"
#include "screen_bitmap.hpp"
#include "support/one_glyph_bdf.hpp"
#include "support/temp_folder.hpp"
#include "support/ui_fixtures.hpp"
#include "support/unused_name.hpp"

namespace corvane::vantrel {
namespace {

class FreetypeFont : public ::testing::Test {
 protected:
  void SetUp() override { testing::mount_ui_fixtures(); }
};

TEST_F(FreetypeFont, TwoSizesOfOneFileHaveTheirOwnMetrics) {
  const auto large = get_font("VeraSeBd.ttf", 16);
  const auto small = get_font("VeraSeBd.ttf", 10);
  EXPECT_EQ(large->ascent(), 16);
  EXPECT_EQ(large->descent(), 3);
  EXPECT_EQ(large->line_height(), 19);
  EXPECT_EQ(small->ascent(), 10);
  EXPECT_EQ(small->descent(), 2);
  EXPECT_EQ(small->line_height(), 12);
  // Rendering in turns: each font renders at its own size.
  const int large_h = large->load_glyph('H').image.size().y;
  const int small_h = small->load_glyph('H').image.size().y;
  // A letter not loaded above, so neither result can be an image kept from the first round.
  EXPECT_GT(large->load_glyph('I').image.size().y, small->load_glyph('I').image.size().y);
  EXPECT_GT(large_h, small_h);
  EXPECT_GT(large->advance('W'), small->advance('W'));
}

TEST_F(FreetypeFont, TheSpaceIsBlankWithAnAdvance) {
  const glyph& space = get_font("VeraSeBd.ttf", 16)->load_glyph(' ');
  EXPECT_TRUE(space.image.empty());
  EXPECT_GT(space.advance, 0);
}

TEST_F(FreetypeFont, ACharacterTheFaceLacksDrawsTheMissingGlyph) {
  const glyph& missing = get_font("VeraSeBd.ttf", 16)->load_glyph('\x01');
  EXPECT_FALSE(missing.image.empty());
  EXPECT_GT(missing.advance, 0);
}

// A mod's bitmap font whose glyph has a size but no pixels: the pen moves
// on by the glyph's advance and nothing is drawn.
class FreetypeFontDrawing : public testing::ScreenBitmapTest {};

TEST_F(FreetypeFontDrawing, AGlyphWithASizeButNoPixelsDrawsNothing) {
  corvane::testing::temp_folder folder;
  // An unused name keeps a font already loaded under the same name from being returned. The data
  // is BDF despite the extension: FreeType recognises a format by its content.
  const std::string name = corvane::testing::unused_name("no_pixels") + ".ttf";
  folder.put("fonts/" + name, corvane::testing::one_glyph_bdf(8, 10));
  resource_archive.add_directory(folder.path().string());
  const auto f = get_font(name, 10);
  const glyph& a = f->load_glyph('a');
  EXPECT_TRUE(a.image.empty());
  EXPECT_EQ(a.advance, 8);
  f->draw_text(10, 20, "aaa", static_cast<int>(0xffffffffu));
  EXPECT_TRUE(drawn().empty());
}

// FreeType's own rendering of the same file, beside ours.
class FreetypeReference {
 public:
  FreetypeReference() {
    std::ifstream in(std::string(testing::ui_fixture_folder) + "/fonts/VeraSeBd.ttf", std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A missing file leaves the buffer empty, the face cannot be opened and ok stays false.
    ok = FT_Init_FreeType(&library) == 0 &&
         FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.data()),
                            static_cast<FT_Long>(file.size()), 0, &face) == 0;
  }
  ~FreetypeReference() {
    // The face goes first, because FT_Done_FreeType also destroys the faces its library still
    // owns.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  bool ok = false;
  FT_Face face = nullptr;

 private:
  FT_Library library = nullptr;
  // FreeType reads the memory face from these bytes without copying them, so they must stay
  // unchanged until the face is done.
  std::string file;
};

byte_array coverage_of(const FT_Bitmap& bitmap) {
  byte_array coverage(0, 0, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  const unsigned char* top = bitmap.buffer;
  // A negative pitch means the rows are stored bottom up. With pitch -4 and 3 rows, top moves on 8
  // bytes and the rows are read at 8, 4 and 0.
  if (bitmap.pitch < 0) top -= static_cast<std::ptrdiff_t>(bitmap.pitch) * (bitmap.rows - 1);
  for (int y = 0; y < coverage.height(); ++y)
    for (int x = 0; x < coverage.width(); ++x) coverage(x, y) = top[bitmap.pitch * y + x];
  return coverage;
}

// Offsets from the rendered bitmap's position, the advance taken down to
// whole pixels, the image embossed from the rendered coverage.
TEST_F(FreetypeFont, EveryCodeMatchesFreetypesRendering) {
  FreetypeReference reference;
  ASSERT_TRUE(reference.ok);
  for (const int size : {10, 12, 16, 20}) {
    const auto f = get_font("VeraSeBd.ttf", size);
    ASSERT_EQ(FT_Set_Pixel_Sizes(reference.face, size, size), 0);
    for (int code = 0; code < 256; ++code) {
      SCOPED_TRACE(::testing::Message() << "size " << size << ", code " << code);
      ASSERT_EQ(FT_Load_Char(reference.face, code, FT_LOAD_RENDER), 0);
      const FT_GlyphSlot slot = reference.face->glyph;
      // Where char is signed, codes from 128 up arrive negative (200 as -56) and must still select
      // the same character.
      const glyph& g = f->load_glyph(static_cast<char>(code));
      // The slot's advance is in 64ths of a pixel: 700 gives 10.
      EXPECT_EQ(g.advance, slot->advance.x >> 6);
      EXPECT_EQ(g.x_offset, slot->bitmap_left);
      // FreeType measures bitmap_top upwards from the baseline, while y_offset grows downwards.
      EXPECT_EQ(g.y_offset, -slot->bitmap_top);
      if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) {
        EXPECT_TRUE(g.image.empty());
        continue;
      }
      const quorvellis::bitmap expected = embossed_glyph_image(coverage_of(slot->bitmap));
      // Stops on a size mismatch, since the loop below reads both images with the expected bounds.
      ASSERT_EQ(g.image.size(), expected.size());
      // Counting gives one failure per glyph instead of one per pixel.
      int differing = 0;
      for (int y = 0; y < expected.size().y; ++y)
        for (int x = 0; x < expected.size().x; ++x) differing += g.image.pixel(x, y) != expected.pixel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
}  // namespace corvane::vantrel
