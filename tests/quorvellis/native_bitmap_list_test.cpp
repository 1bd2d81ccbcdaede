/*
 * Checks the list that links bitmap data holding a driver copy, using a fake copy that counts its
 * creations and deletions. set_native enters the data in the list; a write, the death of the data
 * or release_all_native_bitmaps takes it out and deletes the copy. The list outlives a single
 * test, so the fixture demands that it is empty beforehand and empties it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/native_bitmap.hpp"

namespace corvane::quorvellis {
namespace {

struct copy_counts {
  int made = 0;
  int deleted = 0;
  int alive() const { return made - deleted; }
};

class counting_copy : public native_bitmap {
 public:
  counting_copy(const bitmap& b, copy_counts& counts) : native_bitmap(b.data(), nullptr), counts(counts) {
    ++counts.made;
  }
  ~counting_copy() override { ++counts.deleted; }
  // Each test declares its counters before its bitmaps, so they outlive the copies, whose
  // destructor still writes to them.
  copy_counts& counts;
};

class NativeBitmapList : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(native_bitmap_list_empty()); }
  void TearDown() override { release_all_native_bitmaps(); }
};

TEST_F(NativeBitmapList, HoldsExactlyTheDataWithADriverCopy) {
  copy_counts counts;
  bitmap a(1, 1), b(2, 2);
  const bitmap c(3, 3);
  a.set_native(new counting_copy(a, counts));
  c.set_native(new counting_copy(c, counts));
  EXPECT_FALSE(native_bitmap_list_empty());

  // Replacing a copy deletes the old one and does not link twice.
  auto* second = new counting_copy(a, counts);
  a.set_native(second);
  EXPECT_EQ(a.native(), second);
  EXPECT_EQ(counts.deleted, 1);

  // A write drops the copy and leaves the list; the others stay.
  a.row(0)[0] = 0;
  EXPECT_EQ(a.native(), nullptr);
  EXPECT_EQ(counts.alive(), 1);

  release_all_native_bitmaps();
  EXPECT_TRUE(native_bitmap_list_empty());
  EXPECT_EQ(c.native(), nullptr);
  EXPECT_EQ(b.native(), nullptr);
  EXPECT_EQ(counts.alive(), 0);
  release_all_native_bitmaps();
  // Three copies were made, two for a and one for c; the second release found nothing left to
  // delete.
  EXPECT_EQ(counts.deleted, 3);
}

TEST_F(NativeBitmapList, DyingDataDeletesItsCopyAndUnlinks) {
  copy_counts counts;
  auto kept = std::make_unique<bitmap>(1, 1);
  kept->set_native(new counting_copy(*kept, counts));
  {
    bitmap dying(1, 1);
    dying.set_native(new counting_copy(dying, counts));
    // A copy of the handle shares the data, so the copy outlives it.
    bitmap sharer = dying;
  }
  EXPECT_EQ(counts.deleted, 1);
  EXPECT_NE(kept->native(), nullptr);
  kept.reset();
  EXPECT_EQ(counts.deleted, 2);
  EXPECT_TRUE(native_bitmap_list_empty());
}

TEST_F(NativeBitmapList, UnlinkingInTheMiddleKeepsTheNeighboursLinked) {
  copy_counts counts;
  bitmap first(1, 1), middle(1, 1), last(1, 1);
  for (bitmap* b : {&first, &middle, &last}) b->set_native(new counting_copy(*b, counts));
  // Clearing counts as a write and unlinks the middle entry; a broken link would leave first or
  // last holding its copy.
  middle.clear(clear_color_plane);
  release_all_native_bitmaps();
  EXPECT_EQ(first.native(), nullptr);
  EXPECT_EQ(last.native(), nullptr);
  EXPECT_EQ(counts.alive(), 0);
  EXPECT_TRUE(native_bitmap_list_empty());
}

}  // namespace
}  // namespace corvane::quorvellis
