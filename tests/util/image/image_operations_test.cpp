/*
 * Checks channel extraction, colouring, blending and downscaling on arrays small enough to work
 * out by hand. The blend tests rest on the cell convention that the top byte is transparency, 0
 * for opaque and 0xff for clear, with colours already multiplied by their opacity. Several arrays
 * start away from (0, 0) to catch code that confuses coordinates with storage positions.
 */
#include "util/image/image_operations.hpp"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Replaces the whole cell vector, so `cells` must hold exactly (x1 - x0) * (y1 - y0) values in row
// order.
byte_array bytes(int x0, int y0, int x1, int y1, const std::vector<unsigned char>& cells) {
  byte_array a(x0, y0, x1, y1);
  a.cells() = cells;
  return a;
}

TEST(ImageOperations, GreenChannelKeepsTheRectangle) {
  pixel_array p(3, 4, 5, 5);
  p.cells() = {0xff12ab34, 0x0000cd00};
  const byte_array g = green_channel(p);
  EXPECT_EQ(3, g.x0());
  EXPECT_EQ(4, g.y0());
  EXPECT_EQ((std::vector<unsigned char>{0xab, 0xcd}), g.cells());
}

TEST(ImageOperations, ColorizeInterpolatesBetweenTheColours) {
  const byte_array v = bytes(0, 0, 3, 1, {0, 128, 255});
  const pixel_array grey = colorize(v, 0x00000000, 0x00ffffff);
  EXPECT_EQ((std::vector<unsigned int>{0x00000000, 0x00808080, 0x00ffffff}), grey.cells());
  // The end points are exact whatever the colours, transparency included.
  const pixel_array odd = colorize(v, 0x7f123456, 0xc0fedcba);
  EXPECT_EQ(0x7f123456u, odd.cells()[0]);
  EXPECT_EQ(0xc0fedcbau, odd.cells()[2]);
}

TEST(ImageOperations, BlendTransparentSourceLeavesDestination) {
  pixel_array d(0, 0, 2, 2);
  d.cells() = {0x00112233, 0x80404040, 0xff000000, 0x00ffffff};
  const pixel_array before = d;
  pixel_array s(0, 0, 2, 2);
  // Clear and premultiplied means no colour either, so blending adds nothing and keeps the
  // destination in full, its own transparency included.
  s.cells().assign(4, 0xff000000);
  blend(d, s, 0, 0);
  EXPECT_EQ(before, d);
}

TEST(ImageOperations, BlendOpaqueSourceCopiesIntoTheOverlapOnly) {
  pixel_array d(0, 0, 3, 3);
  d.cells().assign(9, 0x00010101);
  pixel_array s(0, 0, 2, 2);
  s.cells() = {0x00a00000, 0x00b00000, 0x00c00000, 0x00d00000};
  blend(d, s, 2, 1);  // only source column 0 lands inside
  EXPECT_EQ((std::vector<unsigned int>{0x00010101, 0x00010101, 0x00010101,  //
                                       0x00010101, 0x00010101, 0x00a00000,  //
                                       0x00010101, 0x00010101, 0x00c00000}),
            d.cells());
  // Adding even 1 to this offset overflows an int, so the overlap cannot be found by plain int
  // addition.
  blend(d, s, 2147483647, 0);  // far away: nothing
  EXPECT_EQ(0x00a00000u, d(2, 1));
}

TEST(ImageOperations, BlendHalfTransparentOverOpaque) {
  pixel_array d(0, 0, 1, 1);
  d.cells() = {0x00ff0000};
  pixel_array s(0, 0, 1, 1);
  s.cells() = {0x7f000080};  // half-opaque blue, premultiplied
  blend(d, s, 0, 0);
  // Red keeps 0xff * 0x7f / 0xff = 0x7f, blue is added as it stands because it is premultiplied,
  // and the top byte stays 0 since the destination was opaque.
  EXPECT_EQ(0x007f0080u, d(0, 0));
}

TEST(ImageOperations, DownscaleAveragesWholeBlocks) {
  // 5 x 3, origin away from zero; the cell is 10 * column + row.
  byte_array a(7, 2, 12, 5);
  for (rect_iterator it = a.walk(); !it.at_end(); it.increment())
    a(it.x, it.y) = static_cast<unsigned char>(10 * (it.x - 7) + (it.y - 2));
  // 5 / 2 and 3 / 2 round down to a 2 x 1 result, so column 4 and row 2 are left out. The means
  // are 22 / 4 = 5 and 102 / 4 = 25, and the result starts at x = 0, not 7.
  const byte_array by2 = downscale(a, 2);
  EXPECT_EQ(0, by2.x0());
  EXPECT_EQ(2, by2.width());
  EXPECT_EQ(1, by2.height());
  EXPECT_EQ((std::vector<unsigned char>{(0 + 10 + 1 + 11) / 4, (20 + 30 + 21 + 31) / 4}), by2.cells());
  // The height of 3 is below the factor, yet one block remains: it averages the three rows there
  // are and divides by 12, not 16.
  const byte_array by4 = downscale(a, 4);
  ASSERT_EQ(1u, by4.cells().size());
  // Mean of columns 0-3, rows 0-2: (3 * (0 + 10 + 20 + 30) + 4 * (0 + 1 + 2)) / 12.
  EXPECT_EQ(192 / 12, by4.cells()[0]);
}

TEST(ImageOperations, DownscaleCopiesForFactorOneAndNoCells) {
  const byte_array a = bytes(3, 3, 5, 4, {9, 8});
  EXPECT_EQ(a, downscale(a, 1));
  const byte_array flat(4, 4, 4, 9);  // width 0, height 5: no blocks to average
  EXPECT_EQ(flat, downscale(flat, 2));
}

TEST(ImageOperations, DownscaleRefusesNonPositiveFactors) {
  const byte_array a = bytes(0, 0, 1, 1, {1});
  EXPECT_THROW(downscale(a, 0), std::invalid_argument);
  EXPECT_THROW(downscale(a, -3), std::invalid_argument);
}

}  // namespace
}  // namespace corvane
