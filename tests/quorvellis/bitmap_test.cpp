/*
 * Exercises the copy-on-write data behind a bitmap: copies share one reference-counted block until
 * a writer detaches, and the colour and light planes are allocated only once a row or pointer into
 * them is needed. The tests look through data() at planes, reference count, cache and analysis
 * state, since pixel values alone do not show when a copy or an allocation took place. Tests of
 * invalidation first put cached state in place with is_opaque, add_cache_entry or set_native, then
 * make one change and check what survived it.
 */
#include "quorvellis/bitmap.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "quorvellis/native_bitmap.hpp"
#include "support/log_capture.hpp"

namespace corvane::quorvellis {
namespace {

// Reads the stored array directly. Going through const_row would allocate the plane and so change
// the answer.
bool has_colour_plane(const bitmap& b) { return !b.data()->pixels.empty(); }
bool has_light_plane(const bitmap& b) { return !b.data()->light.empty(); }

// A driver copy that only counts its own deletion.
class counting_copy : public native_bitmap {
 public:
  // Passing null as the second base argument is enough here, since the tests use the object only
  // to see whether it is still attached and when it is deleted.
  counting_copy(bitmap_data* source, int& deleted) : native_bitmap(source, nullptr), deleted(deleted) {}
  ~counting_copy() override { ++deleted; }
  int& deleted;
};

// Goes straight to the shared block through data(), so it neither detaches nor invalidates as the
// bitmap's own writers do. The key and the 1 by 1 array are arbitrary, because the tests look only
// at how many entries remain.
void add_cache_entry(const bitmap& b) {
  pixel_transform_key key;
  key.alpha = 128;
  b.data()->transformed[key] = pixel_array(0, 0, 1, 1);
}

TEST(Bitmap, ConstructionAndEmptiness) {
  // A default bitmap counts as analysed from the start, while the sized ones below do not, even
  // when they have no pixels.
  const bitmap none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.data()->analysed());
  EXPECT_TRUE(none.is_opaque());

  // Having no pixels is not the same as being empty: width 0 with height 5 still has a size to
  // keep.
  const bitmap column(0, 5);
  EXPECT_FALSE(column.empty());
  EXPECT_EQ(column.size(), (vector2<int>{0, 5}));
  EXPECT_FALSE(column.data()->analysed());

  const bitmap sized(vector2<int>{3, 2});
  EXPECT_EQ(sized.size(), (vector2<int>{3, 2}));
  EXPECT_EQ(sized.origin_x(), 0);
  EXPECT_EQ(sized.data()->reference_count.load(), 1u);

  EXPECT_THROW(bitmap(-1, 4), std::invalid_argument);
  EXPECT_THROW(bitmap(4, -1), std::invalid_argument);
}

TEST(Bitmap, FromArrayPutsTheArraysOriginOnTheHotSpot) {
  // Upper bounds are exclusive, so -8 to 8 and -16 to 0 give 16 by 16 and the last cell is (7,
  // -1). The hot spot is the negated lower bound, (8, 16), which moves that cell to pixel (7 + 8,
  // -1 + 16) = (15, 15).
  pixel_array pixels(-8, -16, 8, 0);
  pixels(-8, -16) = 0x00112233;
  pixels(7, -1) = 0x00445566;
  const bitmap b(pixels);
  EXPECT_EQ(b.size(), (vector2<int>{16, 16}));
  EXPECT_EQ(b.origin_x(), 8);
  EXPECT_EQ(b.origin_y(), 16);
  EXPECT_EQ(b.pixel(0, 0), 0x00112233u);
  EXPECT_EQ(b.pixel(15, 15), 0x00445566u);
  // The stored plane is rebased to start at 0; the old offset survives only as the hot spot.
  EXPECT_EQ(b.data()->pixels.x0(), 0);
  EXPECT_FALSE(has_light_plane(b));
  EXPECT_FALSE(b.data()->analysed());

  // An array without cells gives a bitmap without a colour plane.
  const bitmap hollow(pixel_array(2, 3, 2, 9));
  // Width is 2 - 2 = 0 and height is 9 - 3 = 6. The hot spot is still taken from the lower bound,
  // so x = 2 gives -2.
  EXPECT_EQ(hollow.size(), (vector2<int>{0, 6}));
  EXPECT_EQ(hollow.origin_x(), -2);
  EXPECT_FALSE(has_colour_plane(hollow));
}

TEST(Bitmap, PlanesAreAllocatedOnFirstUse) {
  const bitmap b(4, 3);
  // Single-pixel reads answer with the default, fully transparent black or light 0, without
  // allocating anything.
  EXPECT_EQ(b.pixel(3, 2), 0xff000000u);
  EXPECT_EQ(b.light_pixel(3, 2), 0u);
  EXPECT_FALSE(has_colour_plane(b));
  EXPECT_FALSE(has_light_plane(b));

  // Handing out a row needs real memory, so even this const call allocates the colour plane,
  // filled with the default, and leaves the light plane alone.
  const color* row = b.const_row(1);
  ASSERT_TRUE(has_colour_plane(b));
  EXPECT_FALSE(has_light_plane(b));
  EXPECT_EQ(b.data()->pixels.x1(), 4);
  EXPECT_EQ(b.data()->pixels.y1(), 3);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(row[x], 0xff000000u);
  // Rows lie one after another without padding, so row 1 starts 4 cells in.
  EXPECT_EQ(row, b.data()->pixels.data() + 4);

  EXPECT_EQ(b.light_ptr(2, 1)[0], 0u);
  EXPECT_TRUE(has_light_plane(b));

  // Zero width: nothing to allocate.
  const bitmap column(0, 5);
  column.const_row(0);
  EXPECT_FALSE(has_colour_plane(column));
}

TEST(Bitmap, WritingSharedDataCopiesItFirst) {
  bitmap original(2, 2);
  original.row(0)[0] = 0x00ff0000;
  ASSERT_TRUE(original.is_opaque() == false);  // the rest is transparent
  int deleted = 0;
  original.set_native(new counting_copy(original.data(), deleted));
  add_cache_entry(original);

  bitmap copy = original;
  EXPECT_EQ(copy.data(), original.data());
  EXPECT_EQ(original.data()->reference_count.load(), 2u);

  *copy.pixel_ptr(1, 1) = 0x00000001;
  // The writer moves to a new block and gives up its reference to the old one, so the count of 2
  // becomes 1 on each side and the original's pixels stay as they were.
  EXPECT_NE(copy.data(), original.data());
  EXPECT_EQ(original.data()->reference_count.load(), 1u);
  EXPECT_EQ(copy.data()->reference_count.load(), 1u);
  EXPECT_EQ(original.pixel(1, 1), 0xff000000u);
  EXPECT_EQ(copy.pixel(1, 1), 0x00000001u);
  EXPECT_EQ(copy.pixel(0, 0), 0x00ff0000u);

  // The original keeps its driver copy and cache; the new data has neither.
  EXPECT_EQ(deleted, 0);
  EXPECT_NE(original.native(), nullptr);
  EXPECT_EQ(original.data()->transformed.size(), 1u);
  EXPECT_EQ(copy.native(), nullptr);
  EXPECT_TRUE(copy.data()->transformed.empty());
}

TEST(Bitmap, DetachedCopyCarriesTheAnalysisAndSmoothing) {
  bitmap original(1, 1);
  original.row(0)[0] = 0x00ffffff;
  original.set_smooth(true);
  // Runs the analysis before the copy is taken, so that there is a result to carry over.
  ASSERT_TRUE(original.is_opaque());
  bitmap copy = original;
  // A light-plane clear detaches without invalidating.
  copy.clear(clear_light_plane);
  ASSERT_NE(copy.data(), original.data());
  EXPECT_TRUE(copy.data()->analysed());
  EXPECT_TRUE(copy.is_opaque());
  EXPECT_TRUE(copy.smooth());
}

TEST(Bitmap, EveryWriteInvalidatesAndEmptiesTheCache) {
  // Only ever drawn onto bitmaps: no driver copy, yet the cache must go,
  // or a later draw reads tinted planes of the old pixels.
  bitmap b(2, 2);
  // Sets the analysed state first; without this call the check after the write would pass even if
  // the write invalidated nothing.
  ASSERT_TRUE(b.is_opaque());
  add_cache_entry(b);
  b.row(0)[0] = 0x00ffffff;
  EXPECT_FALSE(b.data()->analysed());
  EXPECT_TRUE(b.data()->transformed.empty());

  add_cache_entry(b);
  b.scale_replicate(2);
  EXPECT_TRUE(b.data()->transformed.empty());
}

TEST(Bitmap, SetSmoothDropsTheDriverCopy) {
  bitmap b(1, 1);
  int deleted = 0;
  b.set_native(new counting_copy(b.data(), deleted));
  b.set_smooth(true);
  EXPECT_TRUE(b.smooth());
  EXPECT_EQ(b.native(), nullptr);
  // The deletion happens inside set_smooth, not when the bitmap goes out of scope.
  EXPECT_EQ(deleted, 1);
}

TEST(Bitmap, ClearColourPlane) {
  int deleted = 0;
  bitmap never_allocated(2, 2);
  ASSERT_TRUE(never_allocated.is_opaque());
  never_allocated.set_native(new counting_copy(never_allocated.data(), deleted));
  // With no plane stored there are no pixels to reset, yet the clear still counts as a write: the
  // driver copy and the analysis go, and no plane is allocated.
  never_allocated.clear(clear_color_plane);
  EXPECT_FALSE(has_colour_plane(never_allocated));
  EXPECT_EQ(never_allocated.native(), nullptr);
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(never_allocated.data()->analysed());

  bitmap drawn(2, 1);
  drawn.row(0)[1] = 0x00abcdef;
  // Shares the data, so the clear has to detach before it resets pixels, or the kept copy would
  // lose its colour too.
  const bitmap keeper = drawn;
  drawn.clear(clear_color_plane | clear_stencil);
  EXPECT_EQ(drawn.pixel(1, 0), 0xff000000u);
  EXPECT_EQ(keeper.pixel(1, 0), 0x00abcdefu);
}

TEST(Bitmap, ClearLightPlaneKeepsTheDriverCopyAndTheAnalysis) {
  int deleted = 0;
  bitmap b(2, 2);
  // Allocates the light plane, so that its absence later is the work of the clear.
  b.light_row(0);
  ASSERT_TRUE(b.is_opaque());
  b.set_native(new counting_copy(b.data(), deleted));
  b.clear(clear_light_plane);
  EXPECT_FALSE(has_light_plane(b));
  EXPECT_NE(b.native(), nullptr);
  // Opacity is judged from the colour pixels, so the result stays valid when the light plane goes.
  EXPECT_TRUE(b.data()->analysed());

  // Both flags: the light plane goes and the colour plane is reset.
  b.row(0)[0] = 0x00ffffff;
  b.light_row(0);
  b.clear(clear_color_plane | clear_light_plane);
  EXPECT_FALSE(has_light_plane(b));
  EXPECT_EQ(b.pixel(0, 0), 0xff000000u);
}

TEST(Bitmap, OpacityAnalysisThresholds) {
  struct analysis_case {
    color pixel;
    bool opaque;
    bool translucent;
  };
  // The top byte is transparency: 0 is opaque, 0xff is fully transparent and 1 to 0xfe is
  // translucent. The colour bits play no part, as 0xffffffff shows. The other pixel of each bitmap
  // is opaque, so the listed one decides the result.
  const analysis_case cases[] = {
      {0xff000000, false, false}, {0xffffffff, false, false}, {0xfe123456, false, true},
      {0x01000000, false, true},  {0x00ffffff, true, false},  {0x00000000, true, false},
  };
  for (const analysis_case& c : cases) {
    bitmap b(2, 1);
    b.row(0)[0] = 0x00000000;
    b.row(0)[1] = c.pixel;
    EXPECT_EQ(b.is_opaque(), c.opaque) << std::hex << c.pixel;
    EXPECT_EQ(b.has_translucent_pixels(), c.translucent) << std::hex << c.pixel;
  }

  // The scan reads every pixel: a transparent pixel first does not hide a
  // translucent one later.
  bitmap mixed(3, 1);
  mixed.row(0)[0] = 0xff000000;
  mixed.row(0)[1] = 0x00ffffff;
  mixed.row(0)[2] = 0x80000000;
  EXPECT_TRUE(mixed.has_translucent_pixels());

  // Without a colour plane nothing is stored, so nothing is transparent.
  const bitmap unallocated(4, 4);
  // This holds although pixel() would report such a bitmap as transparent, and asking does not
  // allocate the plane.
  EXPECT_TRUE(unallocated.is_opaque());
  EXPECT_FALSE(has_colour_plane(unallocated));
}

TEST(Bitmap, DrawingPreparesBothPlanesOfAPrivateInvalidatedTarget) {
  const bitmap source(2, 2);
  const render_options options;
  const quad_vertices quad{};

  bitmap fill_target(3, 3);
  // A second handle makes the detaching visible: the fill must leave this one without a colour
  // plane.
  const bitmap shared = fill_target;
  fill_target.fill_rect(0x00ffffff, boost::optional<rect<int>>());
  EXPECT_NE(fill_target.data(), shared.data());
  EXPECT_TRUE(has_colour_plane(fill_target));
  EXPECT_TRUE(has_light_plane(fill_target));
  EXPECT_FALSE(has_colour_plane(shared));

  // Each pass gives one of three drawing calls a fresh, unshared target that has been analysed and
  // has a driver copy, so whatever is lost is lost through that call.
  for (int operation = 0; operation < 3; ++operation) {
    bitmap target(3, 3);
    int deleted = 0;
    ASSERT_TRUE(target.is_opaque());
    target.set_native(new counting_copy(target.data(), deleted));
    if (operation == 0) target.draw_bitmap(source, rect<int>{0, 0, 2, 2}, rect<int>{0, 0, 2, 2}, options);
    if (operation == 1) target.draw_quad(quad, &source, options);
    if (operation == 2) target.fill_rect(0, boost::optional<rect<float>>(rect<float>{0.5f, 0.f, 2.9f, 1.f}), options);
    EXPECT_EQ(deleted, 1) << operation;
    EXPECT_FALSE(target.data()->analysed()) << operation;
    EXPECT_TRUE(has_colour_plane(target) && has_light_plane(target)) << operation;
  }
}

TEST(Bitmap, ClippedQuadWarnsAndDrawsUnclipped) {
  testing::log_capture log;
  bitmap target(4, 4);
  target.draw_quad_clipped(quad_vertices{}, nullptr, render_options(), rect<int>{0, 0, 1, 1});
  // The second call shows that the warning is repeated each time rather than given once.
  target.draw_quad_clipped(quad_vertices{}, nullptr, render_options(), rect<int>{0, 0, 1, 1});
  EXPECT_EQ(log.count("Clipping not implemented"), 2u);
  EXPECT_TRUE(has_colour_plane(target) && has_light_plane(target));
}

TEST(Bitmap, DrawingOntoItselfDetachesOnlyWhenShared) {
  bitmap alone(2, 2);
  bitmap_data* before = alone.data();
  // The source is the target itself, which must not be mistaken for a second owner: the data stays
  // in place.
  alone.draw_bitmap(alone, rect<int>{0, 0, 1, 1}, rect<int>{1, 1, 2, 2}, render_options());
  EXPECT_EQ(alone.data(), before);

  bitmap shared(2, 2);
  const bitmap other = shared;
  shared.draw_quad(quad_vertices{}, &shared, render_options());
  EXPECT_NE(shared.data(), other.data());
  // Only the other handle still refers to the old block, so the draw has not kept a reference to
  // its source.
  EXPECT_EQ(other.data()->reference_count.load(), 1u);
}

}  // namespace
}  // namespace corvane::quorvellis
