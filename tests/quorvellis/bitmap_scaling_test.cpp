/*
 * Checks that the scaling operations of a bitmap change its size, hot spot, colour plane and light
 * plane together, on fixtures that with_planes builds from numbered patterns. Expected pixels come
 * from the free functions scale2x, scale3x and scale_pixels, so the tests pin which passes run and
 * in which order, not what the filters compute. The later tests look at the shared data behind a
 * bitmap: a factor of 1 leaves it shared, and a refused factor changes nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/native_bitmap.hpp"
#include "quorvellis/pixel_scaling.hpp"

namespace corvane::quorvellis {
namespace {

// Steps the grey level by 7 modulo colours, so 50 gives 0, 7, 14 and so on, while 3 gives 0, 1, 2,
// 0. The multiplication copies the level into the three colour bytes and leaves the top byte 0;
// that holds for colours from 1 to 256.
pixel_array numbered_plane(int width, int height, unsigned int colours) {
  pixel_array plane(0, 0, width, height);
  unsigned int n = 0;
  for (unsigned int& cell : plane.cells()) cell = 0x00010101 * (n++ * 7 % colours);
  return plane;
}

// The bitmap takes its hot spot from the array's lower bounds, so the cells are moved to start at
// minus the origin: width 10 with origin 3 spans -3 to 7. Asking for a light row allocates the
// light plane, which would otherwise stay empty and hide whether it was scaled.
bitmap with_planes(const pixel_array& colour, int origin_x, int origin_y) {
  pixel_array shifted(-origin_x, -origin_y, colour.width() - origin_x, colour.height() - origin_y);
  shifted.cells() = colour.cells();
  bitmap b(shifted);
  b.light_row(0);
  return b;
}

struct geometry {
  int width, height, origin_x, origin_y;
  friend bool operator==(const geometry&, const geometry&) = default;
};

geometry geometry_of(const bitmap& b) { return {b.size().x, b.size().y, b.origin_x(), b.origin_y()}; }

TEST(BitmapScaling, Scale2x3xSplitsTheFactor) {
  const pixel_array colour = numbered_plane(10, 10, 3);
  bitmap b = with_planes(colour, 3, 4);
  b.scale2x3x(6);
  EXPECT_EQ(geometry_of(b), (geometry{60, 60, 18, 24}));
  // One Scale2x pass, then one Scale3x pass.
  EXPECT_EQ(b.data()->pixels, scale3x(scale2x(colour)));
  EXPECT_EQ(b.data()->light.x1(), 60);

  // 5 has no factor 2 or 3: plain replication of both planes.
  bitmap five = with_planes(colour, 0, 0);
  five.scale2x3x(5);
  EXPECT_EQ(five.data()->pixels, scale_pixels(colour, 5));
  EXPECT_EQ(five.data()->light.x1(), 50);
  EXPECT_EQ(five.data()->light.y1(), 50);

  // 12 as 2, 2, 3; 10 as 2 and a replication by 5.
  bitmap twelve = with_planes(colour, 0, 0);
  twelve.scale2x3x(12);
  EXPECT_EQ(twelve.data()->pixels, scale3x(scale2x(scale2x(colour))));
  bitmap ten = with_planes(colour, 0, 0);
  ten.scale2x3x(10);
  EXPECT_EQ(ten.data()->pixels, scale_pixels(scale2x(colour), 5));
}

TEST(BitmapScaling, ShrinkFloorsSizesAndHotSpots) {
  struct shrink_case {
    geometry before;
    int factor;
    geometry after;
  };
  // A side that is not zero shrinks to at least 1 (2 by 4 gives 1), and hot spots round towards
  // minus infinity: -3 by 2 gives -2 and -10 by 3 gives -4, where plain integer division would
  // give -1 and -3.
  const shrink_case cases[] = {
      {{5, 3, -3, 3}, 2, {2, 1, -2, 1}},
      {{2, 2, 0, 0}, 4, {1, 1, 0, 0}},
      {{9, 9, -9, -10}, 3, {3, 3, -3, -4}},
  };
  for (const shrink_case& c : cases) {
    bitmap b = with_planes(numbered_plane(c.before.width, c.before.height, 50), c.before.origin_x, c.before.origin_y);
    b.shrink(c.factor);
    EXPECT_EQ(geometry_of(b), c.after);
    EXPECT_EQ(b.data()->pixels.x1(), c.after.width);
    EXPECT_EQ(b.data()->light.y1(), c.after.height);
  }
}

TEST(BitmapScaling, ShrinkOfPremultipliedPixels) {
  bitmap b(2, 1);
  b.row(0)[0] = 0x00ff0000;
  b.row(0)[1] = 0xff000000;
  b.shrink(2);
  // Transparency averages to (0 + 255) / 2 = 127, and red to 255 / 2 = 127 as well. Red is not
  // brought back to 255, because the stored colour already carries its opacity.
  EXPECT_EQ(b.pixel(0, 0), 0x7f7f0000u);
}

TEST(BitmapScaling, ReplicateThenShrinkIsTheIdentity) {
  // The 28 cells get levels 0 to 189 without a repeat, so a misplaced or mixed block shows.
  const pixel_array colour = numbered_plane(7, 4, 251);
  for (int factor : {2, 3, 4, 6}) {
    bitmap b = with_planes(colour, 2, -5);
    b.scale_replicate_then_shrink(factor, factor);
    EXPECT_EQ(b.data()->pixels, colour) << factor;
    EXPECT_EQ(geometry_of(b), (geometry{7, 4, 2, -5})) << factor;
  }
}

TEST(BitmapScaling, FactorOneLeavesSharedDataShared) {
  bitmap b(4, 4);
  const bitmap other = b;
  b.scale2x3x(1);
  b.scale_replicate(1);
  b.shrink(1);
  EXPECT_EQ(b.data(), other.data());
  b.scale2x3x(2);
  EXPECT_NE(b.data(), other.data());
  EXPECT_EQ(other.size(), (vector2<int>{4, 4}));
}

TEST(BitmapScaling, UnallocatedPlanesOnlyScaleTheSize) {
  bitmap b(3, 5);
  b.scale2x3x(4);
  EXPECT_EQ(b.size(), (vector2<int>{12, 20}));
  EXPECT_TRUE(b.data()->pixels.empty());
  // Asking for a row allocates the plane at the new size, 12 by 20, and this is its last pixel.
  EXPECT_EQ(b.const_row(19)[11], 0xff000000u);

  // Zero width: the planes cannot exist, a zero side stays zero.
  bitmap column(0, 5);
  column.shrink(2);
  EXPECT_EQ(column.size(), (vector2<int>{0, 2}));
  bitmap none;
  none.shrink(3);
  EXPECT_TRUE(none.empty());
}

TEST(BitmapScaling, RefusesFactorsBelowOneWithoutChangingTheBitmap) {
  bitmap b(2, 2);
  b.row(0)[0] = 0x00123456;
  const bitmap other = b;
  EXPECT_THROW(b.scale2x3x(0), std::invalid_argument);
  EXPECT_THROW(b.shrink(0), std::invalid_argument);
  EXPECT_THROW(b.shrink(-2), std::invalid_argument);
  EXPECT_THROW(b.scale_replicate(-1), std::invalid_argument);
  // The second factor must be checked before the first is applied, or the size below would be 4 by
  // 4.
  EXPECT_THROW(b.scale2x3x_then_shrink(2, 0), std::invalid_argument);
  EXPECT_EQ(b.data(), other.data());
  EXPECT_EQ(b.size(), (vector2<int>{2, 2}));
}

TEST(BitmapScaling, SizesThatNoLongerFitAreRefused) {
  // Doubling the width gives 0x80000000, one more than a 32-bit int can hold.
  bitmap b(0x40000000, 0);  // no planes can exist
  EXPECT_THROW(b.scale_replicate(2), std::length_error);
  EXPECT_EQ(b.size(), (vector2<int>{0x40000000, 0}));
}

TEST(BitmapScaling, ScalingDropsTheDriverCopy) {
  struct copy : native_bitmap {
    explicit copy(bitmap_data* d) : native_bitmap(d, nullptr) {}
  };
  bitmap b(2, 2);
  b.set_native(new copy(b.data()));
  b.shrink(2);
  EXPECT_EQ(b.native(), nullptr);
  EXPECT_TRUE(native_bitmap_list_empty());
}

}  // namespace
}  // namespace corvane::quorvellis
