/*
 * Checks how bitmaps are prepared for upload as textures: how each side is rounded, what fills the
 * added pixels, and when the work is refused. The side rules come first because the padded buffer
 * takes its width and height from them.
 */
#include "quorvellis/opengl_texture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

// Both functions round up to a power of two, but a texture side is at least 1 and is left as it is
// above 8192. So 8193 gives a light map side of 16384 and a texture side of 8193.
TEST(OpenglTexture, SideRounding) {
  struct side_case {
    int n;
    int light;
    int texture;
  };
  for (const side_case& c : {side_case{0, 0, 1}, {1, 1, 1}, {2, 2, 2}, {3, 4, 4}, {5, 8, 8}, {480, 512, 512},
                             {640, 1024, 1024}, {8192, 8192, 8192}, {8193, 16384, 8193}, {9000, 16384, 9000}}) {
    EXPECT_EQ(light_map_side(c.n), c.light) << c.n;
    EXPECT_EQ(texture_side(c.n), c.texture) << c.n;
  }
}

TEST(OpenglTexture, PaddingRepeatsTheLastColumnAndRow) {
  bitmap b(3, 5);
  // Each pixel encodes its own position, the row in the second byte and the column in the lowest,
  // so a wrong copy shows where it came from.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) *b.pixel_ptr(x, y) = 0x00000100u * y + x;
  const texture_pixels t = padded_texture_pixels(b);
  // These stop the test on a mismatch, since the loops below index the buffer as 4 by 8.
  ASSERT_EQ(t.width, 4);
  ASSERT_EQ(t.height, 8);
  // Clamping to row 4 and column 2 gives the expected source pixel: the padding at (3, 7) must
  // equal the pixel at (2, 4).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(t.pixels[y * 4 + x], 0x00000100u * std::min(y, 4) + std::min(x, 2)) << x << ", " << y;
}

TEST(OpenglTexture, LongSidesStayUnrounded) {
  const bitmap b(9000, 2);
  const texture_pixels t = padded_texture_pixels(b);
  EXPECT_EQ(t.width, 9000);
  EXPECT_EQ(t.height, 2);
}

// Nothing to repeat: the buffer keeps the cleared colour instead of reading
// before the first row or column.
TEST(OpenglTexture, BitmapsWithoutPixelsUploadCleared) {
  struct empty_case {
    bitmap source;
    int width;
    int height;
  };
  // The last case has a size but was never written to, so it holds no pixels either and must be
  // treated like the empty ones.
  for (const empty_case& c : {empty_case{bitmap(), 1, 1}, {bitmap(0, 5), 1, 8}, {bitmap(3, 0), 4, 1},
                              {bitmap(3, 5), 4, 8}}) {
    const texture_pixels t = padded_texture_pixels(c.source);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    EXPECT_EQ(t.pixels, std::vector<color>(std::size_t(c.width) * c.height, transparent_color));
    EXPECT_TRUE(c.source.data()->pixels.empty()) << "reading must not allocate the plane";
  }
}

TEST(OpenglTexture, HugeTexturesAreRefusedBeforeAllocating) {
  // Over the limit although the bitmap itself holds no plane.
  const bitmap b(30000, 30000);
  // Sides this long stay unrounded, so the buffer would need 900 million pixels.
  EXPECT_THROW(padded_texture_pixels(b), std::length_error);
}

}  // namespace
}  // namespace corvane::quorvellis
