/*
 * Draws small bitmaps on the fixture's screen and checks where every pixel lands and which colour
 * it has there. The source pixels carry their own coordinates, so a misplaced pixel shows where it
 * was taken from. The two parameterized tests compare the pixels one by one and then compare
 * drawn() with the whole expected set, which also catches pixels drawn outside it. The remaining
 * tests cover adding, colour and alpha, empty source rectangles, and the agreement of the
 * fixed-point form with the pixel form.
 */
#include "game/ui/bitmap_drawing.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ui/rect_drawing.hpp"
#include "screen_bitmap.hpp"

namespace corvane::vantrel {
namespace {

using quorvellis::bitmap;
using quorvellis::color;

// Every pixel tells where it came from: opaque, red x, green y, blue 0x40.
color source_pixel(int x, int y) { return static_cast<color>(x) << 16 | static_cast<color>(y) << 8 | 0x40; }

// Each coordinate has one byte of the colour, so width and height must not exceed 256 or pixels
// would no longer be distinct. Pixel (3, 2) becomes 0x00030240, and even (0, 0) is not zero,
// thanks to the blue part.
bitmap numbered(int width, int height) {
  bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.row(y)[x] = source_pixel(x, y);
  return b;
}

// Where source pixel (x, y) of a w x h bitmap lands, relative to the corner.
using placement = std::function<std::pair<int, int>(int x, int y, int w, int h)>;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct orientation_case {
  std::string name;
  int flags;
  placement place;
};

class BitmapOrientation : public testing::ScreenBitmapTest, public ::testing::WithParamInterface<orientation_case> {};

TEST_P(BitmapOrientation, PlacesEveryPixel) {
  // The sides differ so that a mix-up of width and height shows.
  const int w = 16, h = 8;
  draw_bitmap(numbered(w, h), 100, 50, GetParam().flags);
  testing::pixel_set expected;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // For MirrorX, source (0, 0) gives (15, 0) and is expected at screen pixel (115, 50).
      const auto [dx, dy] = GetParam().place(x, y, w, h);
      expected.insert({100 + dx, 50 + dy});
      ASSERT_EQ(screen.pixel(100 + dx, 50 + dy), source_pixel(x, y)) << "source " << x << ", " << y;
    }
  // The loop proved that the expected pixels are right; this proves that there are no others.
  EXPECT_EQ(drawn(), expected);
}

INSTANTIATE_TEST_SUITE_P(Flags, BitmapOrientation,
                         ::testing::Values(orientation_case{"Plain", 0,
                                                            [](int x, int y, int, int) {
                                                              return std::pair{x, y};
                                                            }},
                                           orientation_case{"MirrorX", draw_mirror_x,
                                                            [](int x, int y, int w, int) {
                                                              return std::pair{w - 1 - x, y};
                                                            }},
                                           orientation_case{"MirrorY", draw_mirror_y,
                                                            [](int x, int y, int, int h) {
                                                              return std::pair{x, h - 1 - y};
                                                            }},
                                           orientation_case{"MirrorBoth", draw_mirror_x | draw_mirror_y,
                                                            [](int x, int y, int w, int h) {
                                                              // Both mirrors together make a half turn: (0, 0)
                                                              // lands at (15, 7).
                                                              return std::pair{w - 1 - x, h - 1 - y};
                                                            }},
                                           // The render context's quarter turn: the 16 x 8 bitmap covers 8 x 16,
                                           // its rows and columns exchanged about the anti-diagonal (the
                                           // graphics layer's orientation rule for turned bitmaps).
                                           orientation_case{"QuarterTurn", draw_quarter_turn,
                                                            [](int x, int y, int w, int h) {
                                                              // Source (0, 0) lands at (7, 15), the far corner of
                                                              // the 8 x 16 area, and (15, 7) lands at (0, 0).
                                                              return std::pair{h - 1 - y, w - 1 - x};
                                                            }},
                                           // The mirrors act after the turn: each pairing is a true rotation.
                                           orientation_case{"QuarterTurnMirrorX", draw_quarter_turn | draw_mirror_x,
                                                            [](int x, int y, int, int h) {
                                                              // The top row runs down the right side, a clockwise
                                                              // quarter turn: (0, 0) lands at (7, 0) and (15, 0)
                                                              // at (7, 15). Compared with the plain turn, the
                                                              // column stays and the row changes.
                                                              return std::pair{h - 1 - y, x};
                                                            }},
                                           orientation_case{"QuarterTurnMirrorY", draw_quarter_turn | draw_mirror_y,
                                                            [](int x, int y, int w, int) {
                                                              // The top row runs up the left side, a
                                                              // counterclockwise quarter turn: (0, 0) lands at (0,
                                                              // 15) and (15, 0) at (0, 0).
                                                              return std::pair{y, w - 1 - x};
                                                            }}),
                         [](const auto& info) { return info.param.name; });

using BitmapDrawing = testing::ScreenBitmapTest;

TEST_F(BitmapDrawing, AdditiveFlagAddsToWhatIsThere) {
  bitmap b(2, 1);
  b.row(0)[0] = b.row(0)[1] = 0x00010203;
  // The sums need a known background, so this has to come before the bitmaps.
  fill_rect(0, 0, 640, 480, 0x00102030);
  draw_bitmap(b, 5, 5, draw_additive);
  draw_bitmap(b, 9, 5, 0);
  // Added channel by channel: 10 + 01, 20 + 02 and 30 + 03 in hexadecimal.
  EXPECT_EQ(screen.pixel(5, 5), 0x00112233u);
  EXPECT_EQ(screen.pixel(6, 5), 0x00112233u);
  // Without the flag the same bitmap replaces the background.
  EXPECT_EQ(screen.pixel(9, 5), 0x00010203u);
  // Just right of the two-pixel bitmap, so still the background.
  EXPECT_EQ(screen.pixel(7, 5), 0x00102030u);
}

TEST_F(BitmapDrawing, ColourTransformAndAlphaApply) {
  bitmap white(1, 1);
  white.row(0)[0] = 0x00ffffff;
  // At full alpha the red transform leaves only the red channel of white.
  draw_bitmap(white, 1, 1, 0, 255, 0x00ff0000);
  EXPECT_EQ(screen.pixel(1, 1), 0x00ff0000u);
  // Alpha 0 draws nothing, so the pixel of the first call remains the only one in the set.
  draw_bitmap(white, 3, 1, 0, 0);
  EXPECT_EQ(drawn(), (testing::pixel_set{{1, 1}}));
}

// Covers a width of zero, a negative height, and a fixed-point region 8 pixels wide (2048 / 256)
// with no height.
TEST_F(BitmapDrawing, NothingForAnEmptySourceRectangle) {
  const bitmap b = numbered(8, 8);
  draw_bitmap_region_pixels(b, 0, 0, 0, 0, 0, 8);
  draw_bitmap_region_pixels(b, 0, 0, 0, 0, 8, -1);
  draw_bitmap_region(b, 0, 0, 0, 0, 2048, 0);
  EXPECT_TRUE(drawn().empty());
}

// The corner is given in screen pixels, after any translation that draw itself sets up.
struct region_case {
  std::string name;
  // Draws the part (4, 2)-(10, 7) of a numbered 16 x 8 bitmap.
  std::function<void(const bitmap&)> draw;
  // Where source pixel (4, 2) lands.
  int corner_x, corner_y;
};

class BitmapRegion : public testing::ScreenBitmapTest, public ::testing::WithParamInterface<region_case> {};

TEST_P(BitmapRegion, DrawsThePartWithItsCornerAtTheDestination) {
  GetParam().draw(numbered(16, 8));
  testing::pixel_set expected;
  for (int y = 2; y < 7; ++y)
    for (int x = 4; x < 10; ++x) {
      // With the corner at (20, 30), the last source pixel (9, 6) is expected at (25, 34).
      const int tx = GetParam().corner_x + x - 4, ty = GetParam().corner_y + y - 2;
      expected.insert({tx, ty});
      ASSERT_EQ(screen.pixel(tx, ty), source_pixel(x, y)) << "source " << x << ", " << y;
    }
  EXPECT_EQ(drawn(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, BitmapRegion,
    ::testing::Values(region_case{"Pixels", [](const bitmap& b) { draw_bitmap_region_pixels(b, 20, 30, 4, 2, 6, 5); },
                                  20, 30},
                      region_case{"Fixed",
                                  [](const bitmap& b) {
                                    // Fixed-point coordinates have 256 units to a pixel, so this
                                    // asks for the same drawing as the pixel form above.
                                    draw_bitmap_region(b, 20 * 256, 30 * 256, 4 * 256, 2 * 256, 6 * 256, 5 * 256);
                                  },
                                  20, 30},
                      // 20.996 and 30.5: the offset rounds down.
                      region_case{"FixedBetweenPixels",
                                  [](const bitmap& b) {
                                    draw_bitmap_region(b, 21 * 256 - 1, 30 * 256 + 128, 4 * 256, 2 * 256, 6 * 256,
                                                       5 * 256);
                                  },
                                  20, 30},
                      // An offset of -1/256 pixel is -1, not 0.
                      region_case{"FixedRoundsNegativeOffsetsDown",
                                  [](const bitmap& b) {
                                    // The destination is one unit less than the source on both
                                    // axes. Rounded down, that moves the part by -1 pixel, from
                                    // (4, 2) to (3, 1), and the translation makes it (103, 101).
                                    // Rounding towards zero would give (104, 102).
                                    screen_context.translate(100, 100);
                                    draw_bitmap_region(b, 4 * 256 - 1, 2 * 256 - 1, 4 * 256, 2 * 256, 6 * 256, 5 * 256);
                                  },
                                  103, 101}),
    [](const auto& info) { return info.param.name; });

TEST_F(BitmapDrawing, FixedWholeBitmapMatchesThePixelForm) {
  const bitmap b = numbered(16, 8);
  // 40 * 256 + 200 is about 40.78 pixels, which must come out as 40; the flags have to work in
  // this form too.
  draw_bitmap_fixed(b, 40 * 256 + 200, 10 * 256, draw_quarter_turn);
  const testing::pixel_set fixed = drawn();
  // The first result is set aside here because the screen is cleared for the second drawing.
  bitmap fixed_screen = screen;
  screen.clear();
  draw_bitmap(b, 40, 10, draw_quarter_turn);
  EXPECT_EQ(drawn(), fixed);
  // The sets are already known to be equal, so going through one of them compares the colours of
  // both drawings.
  for (const auto& [x, y] : fixed) EXPECT_EQ(screen.pixel(x, y), fixed_screen.pixel(x, y));
}

}  // namespace
}  // namespace corvane::vantrel
