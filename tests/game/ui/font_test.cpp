/*
 * Checks how a font places, measures, colours and caches glyphs, using a hand-made font whose
 * glyph shapes are known numbers and which counts its renderings. Drawing tests compare the set of
 * touched pixels with rectangles worked out by hand; width tests add up overhang, advances and
 * right extent. The cache tests look at how often a glyph is rendered, and the last fixture
 * repeats the measuring on a display with scale 2.
 */
#include "game/ui/font.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/bitmap_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/sdl_guard.hpp"
#include "hand_made_font.hpp"
#include "quorvellis/display.hpp"
#include "screen_bitmap.hpp"

namespace corvane::vantrel {
namespace {

using testing::hand_made_font;
using testing::pixel_set;

constexpr int opaque_white = static_cast<int>(0xffffffffu);

struct area {
  int x, y, width, height;
};

// Returns a set, so overlapping areas merge and their order does not matter.
pixel_set pixels_of(const std::vector<area>& areas) {
  pixel_set pixels;
  for (const area& a : areas)
    for (int y = a.y; y < a.y + a.height; ++y)
      for (int x = a.x; x < a.x + a.width; ++x) pixels.insert({x, y});
  return pixels;
}

struct draw_case {
  std::string name;
  std::string text;
  // Where each glyph's image lands, drawn at (10, 20); the font's ascent is
  // 6, so the first baseline is at 26.
  std::vector<area> expected;
};

class FontDrawText : public testing::ScreenBitmapTest, public ::testing::WithParamInterface<draw_case> {};

TEST_P(FontDrawText, PlacesEachGlyph) {
  hand_made_font f;
  f.draw_text(10, 20, GetParam().text, opaque_white);
  EXPECT_EQ(drawn(), pixels_of(GetParam().expected));
}

// In "ab", a overhangs by 2, so the pen starts at 12 and its image at 10. The advance of 5 takes
// the pen to 17, and b's offset of 1 puts its image at 18. Only the first glyph of a line shifts
// the pen: in " a" the blank moves it to 14, and a's image starts at 12. Lines are 10 apart. The
// literal "\xc3" "a" is split because the a would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, FontDrawText,
    ::testing::Values(
        // x_offset -2: the left overhang moves the pen right by 2.
        draw_case{"NegativeOffsetStartsAtX", "a", {{10, 23, 4, 3}}},
        draw_case{"PositiveOffsetStartsAfterX", "b", {{11, 22, 3, 4}}},
        draw_case{"NextGlyphAtTheAdvance", "ab", {{10, 23, 4, 3}, {18, 22, 3, 4}}},
        draw_case{"EmptyDrawsNothing", "", {}},
        draw_case{"NewlineMovesDownALine", "\na", {{10, 33, 4, 3}}},
        draw_case{"NewlineResetsThePen", "a\nb", {{10, 23, 4, 3}, {11, 32, 3, 4}}},
        draw_case{"BlankMovesThePen", " a", {{12, 23, 4, 3}}},
        draw_case{"ODiaeresisIsPrecomposed", "o\xcc\x88", {{10, 22, 1, 4}}},
        draw_case{"CodePointAboveFFUsesItsLowByte", "\xc5\x81", {{10, 23, 3, 3}}},
        // The byte starts no valid sequence: glyph 0xc3, then the text goes on.
        draw_case{"BadByteDrawsItsOwnGlyph", "\xc3" "a", {{10, 25, 4, 1}, {13, 23, 4, 3}}},
        draw_case{"CharacterCutAtTheEnd", "a\xc3", {{10, 23, 4, 3}, {17, 25, 4, 1}}}),
    [](const auto& info) { return info.param.name; });

struct width_case {
  std::string name;
  std::string text;
  int width;
};

class FontTextWidth : public ::testing::TestWithParam<width_case> {};

TEST_P(FontTextWidth, MeasuresTheWidestLine) {
  hand_made_font f;
  // A line's width is the first glyph's overhang, the advances of all but the last glyph, and the
  // last one's right extent. "ab" gives 2 + 5 + 4 = 11, and the widest line wins.
  EXPECT_EQ(f.text_width(GetParam().text), GetParam().width);
}

// Shapes: a overhangs 2, advances 5, reaches 2 right of the pen; b 0, 6, 4;
// c 0, 3, 2; d 0, 7, 5; e 0, 8, 7; anything else blank with advance 4.
INSTANTIATE_TEST_SUITE_P(Texts, FontTextWidth,
                         ::testing::Values(width_case{"Empty", "", 0}, width_case{"OnlyNewline", "\n", 0},
                                           width_case{"NegativeOffset", "a", 2 + 2},
                                           width_case{"TwoGlyphs", "ab", 2 + 5 + 4},
                                           width_case{"WiderSecondLine", "ab\ncde", 3 + 7 + 7},
                                           width_case{"WiderFirstLine", "cde\nab", 3 + 7 + 7},
                                           width_case{"TrailingNewline", "ab\n", 11},
                                           width_case{"LeadingNewline", "\nab", 11},
                                           width_case{"TrailingBlank", "a ", 2 + 5 + 0},
                                           // Three bytes, not the precomposed glyph.
                                           width_case{"ODiaeresisAsBytes", "o\xcc\x88", 4 + 4}),
                         [](const auto& info) { return info.param.name; });

using FontDrawing = testing::ScreenBitmapTest;

TEST_F(FontDrawing, DrawCharPutsThePenAtTheTopOfTheLine) {
  hand_made_font f;
  f.draw_char(10, 20, 'a', opaque_white);
  // Unlike draw_text, draw_char does not make room for the overhang: x is the pen itself, so a's
  // image starts at 10 - 2 = 8. The y is still the top of the line.
  EXPECT_EQ(drawn(), pixels_of({{8, 23, 4, 3}}));
}

// The low byte is the opacity, the rest the multiply colour: the text's
// pixels are those of the glyph drawn with them.
TEST_F(FontDrawing, ColourGivesAlphaAndMultiply) {
  // The second value splits into opacity 0x80 and colour 0x40ff20, so swapped or dropped channels
  // would show. It is unsigned, so the shift by 8 below brings in zeros.
  for (const unsigned int colour : {0xffc000ffu, 0x40ff2080u}) {
    SCOPED_TRACE(colour);
    hand_made_font f;
    screen.clear();
    f.draw_text(10, 20, "a", static_cast<int>(colour));

    quorvellis::bitmap reference(640, 480);
    screen_context = quorvellis::render_context(reference);
    draw_bitmap(f.load_glyph('a').image, 10, 23, 0, static_cast<int>(colour & 0xff), colour >> 8);
    for (int y = 23; y < 26; ++y)
      for (int x = 10; x < 14; ++x) EXPECT_EQ(screen.pixel(x, y), reference.pixel(x, y)) << x << ", " << y;
  }
  hand_made_font f;
  screen.clear();
  f.draw_text(10, 20, "a", static_cast<int>(0xffc000ffu));
  EXPECT_EQ(screen.pixel(11, 24), 0x00ffc000u);
}

TEST(FontGlyphCache, RendersEachGlyphOnceBlanksIncluded) {
  hand_made_font f;
  f.draw_text(0, 0, "a a a", opaque_white);
  // The last blank reaches 0 to the right of the pen, so only the first one adds its advance of 4.
  EXPECT_EQ(f.text_width("aa  "), 2 + 5 + 5 + 4);
  EXPECT_EQ(f.renders('a'), 1);
  // A blank has nothing to draw, so an empty image must not be taken as a sign that the glyph is
  // still to be rendered.
  EXPECT_EQ(f.renders(' '), 1);
}

TEST(FontGlyphCache, AFailedRenderingIsTriedAgain) {
  hand_made_font f;
  f.fail_next = true;
  EXPECT_THROW(f.text_width("a"), std::runtime_error);
  EXPECT_EQ(f.advance('a'), 5);
  EXPECT_EQ(f.left_overhang('a'), 2);
  EXPECT_FALSE(f.load_glyph('a').image.empty());
  // The failed attempt counts as one rendering and the retry as the other. The three requests
  // after the failure share the retried glyph.
  EXPECT_EQ(f.renders('a'), 2);
}

TEST(FontGlyphCache, EveryCodeHasItsOwnEntry) {
  hand_made_font f;
  // All entries are filled before any is compared, so two codes sharing an entry would show up as
  // the later one overwriting the earlier. Codes from 128 up become negative where char is signed,
  // and must still find their own entry.
  for (int code = 0; code < 256; ++code) f.load_glyph(static_cast<char>(code));
  for (int code = 0; code < 256; ++code) {
    const testing::glyph_shape s = hand_made_font::shape(static_cast<unsigned char>(code));
    const glyph& g = f.load_glyph(static_cast<char>(code));
    EXPECT_EQ(g.advance, s.advance) << code;
    EXPECT_EQ(g.image.size().x, s.width) << code;
  }
}

// 320 x 240 at scale 2 fits the dummy driver's desktop.
class FontOverScaledDisplay : public ::testing::Test {
 protected:
  static quorvellis::display_settings scaled() {
    quorvellis::display_settings s(320, 240);
    s.scale = 2;
    s.driver = "software";
    return s;
  }

  // Declared before the display so that SDL starts first and is shut down last.
  sdl_guard sdl;
  quorvellis::display display{scaled()};
};

// Glyph f overhangs 3, advances 5 and reaches 3 right of the pen.
TEST_F(FontOverScaledDisplay, AScalingFontMeasuresInLogicalPixels) {
  ASSERT_EQ(display_pixel_scale(), 2);
  hand_made_font scaling(true);
  // Measures in device pixels are halved and rounded up, so 3 becomes 2 and an advance of 5
  // becomes 3.
  EXPECT_EQ(scaling.left_overhang('f'), (3 + 1) / 2);
  EXPECT_EQ(scaling.right_extent('f'), (3 + 1) / 2);
  EXPECT_EQ(scaling.advance('f'), (5 + 1) / 2);
  // The width is built from the already rounded measures, 2 + 3 + 2 = 7. Rounding the raw sum 3 +
  // 5 + 3 = 11 once would give 6.
  EXPECT_EQ(scaling.text_width("ff"), (2 * 2 + 3 * 2 + 2 * 2 + 1) / 2);
  // Rendered again on every request while the scale is not 1.
  EXPECT_GE(scaling.renders('f'), 4);

  // Without the scaling flag the font ignores the display's scale: its measures stay raw, and its
  // glyphs are cached as usual.
  hand_made_font plain;
  EXPECT_EQ(plain.left_overhang('f'), 3);
  EXPECT_EQ(plain.right_extent('f'), 3);
  EXPECT_EQ(plain.advance('f'), 5);
  EXPECT_EQ(plain.text_width("ff"), 3 + 5 + 3);
  EXPECT_EQ(plain.renders('f'), 1);
}

}  // namespace
}  // namespace corvane::vantrel
