/*
 * Checks how a colour plane is recoloured, faded, flipped and turned under a key, and how a bitmap
 * caches the results. The top byte of a color is transparency, so 0x00 is opaque and 0xff is
 * clear, and the channels are already scaled by opacity. The cache tests rely on two rules: a
 * returned plane stays at its address while other entries are added, and asking for a row to write
 * to empties the cache.
 */
#include "quorvellis/transformed_planes.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

// The pixels go row by row and must number width times height, since assign sets the cell count
// from the list alone.
pixel_array plane_of(int width, int height, std::initializer_list<color> pixels) {
  pixel_array plane(0, 0, width, height);
  plane.cells().assign(pixels);
  return plane;
}

// Size and pixels, printed readably when they differ.
std::pair<std::pair<int, int>, std::vector<color>> contents(const pixel_array& plane) {
  return {{plane.width(), plane.height()}, plane.cells()};
}

pixel_transform_key with_alpha(std::uint8_t alpha) {
  pixel_transform_key key;
  key.alpha = alpha;
  return key;
}

TEST(TransformPixels, AlphaScalesOpacityAndChannels) {
  const pixel_array white = plane_of(2, 1, {0x00ffffff, 0x40000000});
  // White at 128 keeps opacity 128, so transparency is 127 (0x7f) and each channel 0x80. The
  // second pixel has opacity 191; 191 * 128 / 255 is 95 rounded down, leaving 160 (0xa0).
  EXPECT_EQ(contents(transform_pixels(white, with_alpha(128))), contents(plane_of(2, 1, {0x7f808080, 0xa0000000})));
  EXPECT_EQ(contents(transform_pixels(white, with_alpha(0))), contents(plane_of(2, 1, {0xff000000, 0xff000000})));
}

TEST(TransformPixels, ColourStepAddsInProportionToOpacity) {
  pixel_transform_key key;
  // Four bytes per output channel, the fourth being the added step: red gets 255, and zero factors
  // clear green and blue. A clear pixel gains nothing.
  key.transform.bytes = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(contents(transform_pixels(plane_of(2, 1, {0x00123456, 0xff000000}), key)), contents(plane_of(2, 1, {0x00ff0000, 0xff000000})));

  pixel_transform_key tinted;
  tinted.transform = color_transform(0x00808080, 0, 0);
  tinted.alpha = 200;
  // Red: 200 * 128 / 255 gives 100, and 100 * 200 / 255 gives 78 (0x4e). Opacity 200 leaves
  // transparency 55 (0x37).
  EXPECT_EQ(contents(transform_pixels(plane_of(1, 1, {0x00c86432}), tinted)), contents(plane_of(1, 1, {0x374e2713})));
}

TEST(TransformPixels, OverflowingRowsSaturate) {
  pixel_transform_key key;
  // Red is the sum of red and green, 0xc0 + 0xc0 = 0x180, which stops at 0xff and must not carry
  // into the top byte.
  key.transform.bytes = {255, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
  EXPECT_EQ(contents(transform_pixels(plane_of(1, 1, {0x00c0c001}), key)), contents(plane_of(1, 1, {0x00ffc001})));
}

TEST(TransformPixels, Orientation) {
  // 0 1 2
  // 3 4 5
  const pixel_array source = plane_of(3, 2, {0, 1, 2, 3, 4, 5});
  pixel_transform_key key;
  key.flip_x = true;
  EXPECT_EQ(contents(transform_pixels(source, key)), contents(plane_of(3, 2, {2, 1, 0, 5, 4, 3})));
  key = {};
  key.flip_y = true;
  EXPECT_EQ(contents(transform_pixels(source, key)), contents(plane_of(3, 2, {3, 4, 5, 0, 1, 2})));
  key = {};
  key.rotate = true;
  // A quarter turn clockwise: the top row becomes the right-hand column.
  EXPECT_EQ(contents(transform_pixels(source, key)), contents(plane_of(2, 3, {3, 0, 4, 1, 5, 2})));
}

TEST(TransformedPixels, DefaultKeyGivesTheColourPlane) {
  bitmap b(2, 2);
  const pixel_array& plane = b.data()->transformed_pixels(pixel_transform_key());
  // The default key changes nothing, so the bitmap's own plane is returned and no entry is made.
  EXPECT_EQ(&plane, &b.data()->pixels);
  EXPECT_EQ(plane.width(), 2);
  EXPECT_EQ(b.pixel(1, 1), 0xff000000u);
  EXPECT_TRUE(b.data()->transformed.empty());
}

TEST(TransformedPixels, OneEntryPerKeyAtAFixedAddress) {
  bitmap b(4, 4);
  b.row(0)[0] = 0x00ffffff;
  bitmap_data& data = *b.data();
  const pixel_array& half = data.transformed_pixels(with_alpha(128));
  EXPECT_EQ(data.transformed.size(), 1u);
  EXPECT_EQ(half(0, 0), 0x7f808080u);
  EXPECT_EQ(&data.transformed_pixels(with_alpha(128)), &half);
  EXPECT_EQ(data.transformed.size(), 1u);
  // Many later entries, rehashing the map, leave the first plane in place.
  for (int alpha = 0; alpha < 100; ++alpha) data.transformed_pixels(with_alpha(static_cast<std::uint8_t>(alpha)));
  // Alphas 0 to 99 and the earlier 128.
  EXPECT_EQ(data.transformed.size(), 101u);
  EXPECT_EQ(&data.transformed_pixels(with_alpha(128)), &half);
  EXPECT_EQ(half(0, 0), 0x7f808080u);
}

TEST(TransformedPixels, WritesDropTheCache) {
  bitmap b(2, 1);
  b.data()->transformed_pixels(with_alpha(128));
  b.row(0)[0] = 0x00ffffff;
  EXPECT_TRUE(b.data()->transformed.empty());
  // A stale entry would still hold the clear pixel the bitmap began with.
  EXPECT_EQ(b.data()->transformed_pixels(with_alpha(128))(0, 0), 0x7f808080u);
}

}  // namespace
}  // namespace corvane::quorvellis
