/*
 * Checks how a rectangle of cells maps to storage, what resizing keeps, which sizes are refused,
 * and the row-by-row walk. A cell (x, y) is stored at x * x_stride + y * y_stride + offset. Most
 * tests fill an array with `tagged`, whose values name their coordinates, and then look for those
 * values at the expected place. `tagged` itself relies on `rect_iterator`, so a broken walk makes
 * array tests fail as well.
 */
#include "util/image/multi_array.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Cell value that names its own coordinates, so moved cells are recognisable.
unsigned int tag(int x, int y) { return 0x100u * (x + 1) + (y + 1); }

// With no negative coordinates each tag is at least 0x101, so it cannot be mistaken for the 0 of a
// new cell.
pixel_array tagged(int x0, int y0, int x1, int y1) {
  pixel_array a(x0, y0, x1, y1);
  for (rect_iterator it = a.walk(); !it.at_end(); it.increment()) a(it.x, it.y) = tag(it.x, it.y);
  return a;
}

TEST(MultiArray, DefaultIsEmptyWithZeroCorners) {
  const pixel_array a;
  EXPECT_EQ(0, a.x0());
  EXPECT_EQ(0, a.y1());
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(1, a.x_stride());
  EXPECT_EQ(0, a.y_stride());
  EXPECT_EQ(0, a.offset());
}

TEST(MultiArray, CanonicalLayoutWithOffsetOrigin) {
  pixel_array a = tagged(-3, 5, 1, 8);
  EXPECT_EQ(4, a.width());
  EXPECT_EQ(3, a.height());
  EXPECT_EQ(4, a.y_stride());
  // The offset is -17, so (-3, 5) is stored at -3 + 20 - 17 = 0 and (0, 7) at 0 + 28 - 17 = 11,
  // the last of 12 cells.
  EXPECT_EQ(-(-3 + 5 * 4), a.offset());
  // Storage order is walk order: the first cell is (x0, y0), then along the row.
  EXPECT_EQ(tag(-3, 5), a.cells()[0]);
  EXPECT_EQ(tag(-2, 5), a.cells()[1]);
  EXPECT_EQ(tag(-3, 6), a.cells()[4]);
  EXPECT_EQ(tag(0, 7), a.cells().back());
}

TEST(MultiArray, FarFromOriginCellsAreStillFound) {
  // The offset -(x0 + y0 * width) does not fit in 32 bits here.
  pixel_array a = tagged(1000000, 3000000, 1003000, 3000002);
  // Here y0 * width alone is 3,000,000 * 3,000 = 9,000,000,000. An offset cut to 32 bits would
  // have to wrap back exactly to reach the right cell.
  EXPECT_EQ(tag(1000000, 3000000), a.cells()[0]);
  EXPECT_EQ(tag(1002999, 3000001), a.cells().back());
}

TEST(MultiArray, ResizeKeepsTheOverlap) {
  pixel_array a = tagged(0, 0, 4, 4);
  a.resize(2, 2, 6, 6);
  // The rows are now four wide from (2, 2), so the offset is -(2 + 2 * 4).
  EXPECT_EQ(-10, a.offset());
  ASSERT_EQ(16u, a.cells().size());
  for (rect_iterator it = a.walk(); !it.at_end(); it.increment()) {
    // The walk starts at (2, 2), so only the upper bounds of the old rectangle need testing. Four
    // cells survive and the other twelve are 0.
    const bool kept = it.x < 4 && it.y < 4;
    EXPECT_EQ(kept ? tag(it.x, it.y) : 0u, a(it.x, it.y)) << it.x << "," << it.y;
  }
}

TEST(MultiArray, ResizeToSameRectangleKeepsStorage) {
  pixel_array a = tagged(1, 1, 3, 3);
  // Equal contents would not reveal a needless reallocation, but a changed address does.
  const unsigned int* before = a.data();
  a.resize(1, 1, 3, 3);
  EXPECT_EQ(before, a.data());
  EXPECT_EQ(tagged(1, 1, 3, 3), a);
}

TEST(MultiArray, ResizeWithoutOverlapOrToEmpty) {
  pixel_array a = tagged(0, 0, 2, 2);
  a.resize(5, 5, 7, 7);
  EXPECT_EQ(std::vector<unsigned int>(4, 0), a.cells());
  a.resize(3, 3, 3, 9);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(0, a.width());
}

TEST(MultiArray, OversizedRectanglesAreRefusedBeforeAllocating) {
  // For sides of -1 and -1 the product is a harmless 1, so each side needs its own check. In the
  // last case the width is 4,294,967,295, which reads as -1 in 32 bits.
  const struct {
    int x0, y0, x1, y1;
  } cases[] = {
      {0, 0, 65536, 8192},     // 2^29 cells, one over the limit
      {0, 0, 65536, 65536},    // count does not fit in 32 bits
      {0, 0, -1, -1},          // negative sides
      {0, 0, 5, -1},           // one negative side
      {-2147483647 - 1, 0, 2147483647, 2},  // width overflows 32 bits
  };
  for (const auto& c : cases) {
    // A plain try is used because the message is compared too, which EXPECT_THROW cannot do.
    try {
      pixel_array a(c.x0, c.y0, c.x1, c.y1);
      ADD_FAILURE() << "no length error for " << c.x1 << " x " << c.y1;
    } catch (const std::length_error& e) {
      EXPECT_STREQ("cannot create std::vector larger than max_size()", e.what());
    }
    // Resizing must check the new size before it touches the cells, so that a refusal leaves the
    // array as it was.
    pixel_array kept = tagged(0, 0, 2, 2);
    EXPECT_THROW(kept.resize(c.x0, c.y0, c.x1, c.y1), std::length_error);
    EXPECT_EQ(tagged(0, 0, 2, 2), kept) << "a refused resize changed the array";
  }
}

TEST(MultiArray, LimitDependsOnCellSize) {
  // The limit is 2^31 - 1 bytes divided by the cell size: 0x7fffffff / 4 = 0x1fffffff.
  EXPECT_EQ(0x1fffffff, detail::max_array_cells<unsigned int>);
  EXPECT_EQ(0x7fffffff, detail::max_array_cells<unsigned char>);
  // Calling the count directly tries the exact boundary without building an array of that size.
  EXPECT_THROW((detail::checked_cell_count<unsigned int>(0, 0, 0x20000000, 1)), std::length_error);
  EXPECT_EQ(0x1fffffffu, (detail::checked_cell_count<unsigned int>(0, 0, 0x1fffffff, 1)));
  EXPECT_EQ(0x7fffffffu, (detail::checked_cell_count<unsigned char>(0, 0, 0x7fffffff, 1)));
}

TEST(MultiArray, CopyIsAValue) {
  pixel_array a = tagged(0, 0, 2, 1);
  pixel_array b = a;
  b(0, 0) = 7;
  EXPECT_EQ(tag(0, 0), a(0, 0));
}

TEST(RectIterator, WalksRowByRowToTheEndPosition) {
  rect_iterator it(0, 0, 2, 2);
  std::vector<std::pair<int, int>> seen;
  for (; !it.at_end(); it.increment()) seen.emplace_back(it.x, it.y);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}), seen);
  // The end position is (x0, y1): after the last cell, x returns to the left edge and y steps past
  // the last row.
  EXPECT_EQ(0, it.x);
  EXPECT_EQ(2, it.y);
}

TEST(RectIterator, EmptyRectangleStartsAtTheEnd) {
  // One rectangle has no width and the other has y1 below y0. Counting y up from 5 would not meet
  // 2, so both must start at the end position.
  for (const rect_iterator& it : {rect_iterator(3, 1, 3, 4), rect_iterator(0, 5, 4, 2)}) {
    EXPECT_TRUE(it.at_end());
    EXPECT_EQ(it.x0, it.x);
    EXPECT_EQ(it.y1, it.y);
  }
}

}  // namespace
}  // namespace corvane
