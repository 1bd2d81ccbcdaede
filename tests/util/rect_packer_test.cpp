/*
 * Runs rect_packer through a table of cases, each building a packer, releasing extra rectangles
 * into it and making one allocation. The returned rectangle, the free list with its order, and
 * both area totals are then compared. Together the cases fix how a free rectangle is chosen and
 * how its remainder is split.
 */
#include "util/rect_packer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

// Rectangles are written left, top, right, bottom with the last two exclusive: a 10x10 request
// placed at (50, 0) is {50, 0, 60, 10}.
struct packer_case {
  const char* name;
  int_vector size;
  // Given back before the request, after the packer's own rectangle.
  std::vector<int_rect> released;
  int_vector request;
  // An empty rectangle stands for a request that was refused.
  int_rect expected;
  std::vector<int_rect> free_after;
  std::int64_t free_area_after;
};

class RectPacker : public ::testing::TestWithParam<packer_case> {};

TEST_P(RectPacker, AllocatesAndSplitsTheChosenFreeRectangle) {
  const packer_case& c = GetParam();
  // The packer starts with its whole area as one free rectangle, even an empty one: size {0, 0}
  // leaves {0, 0, 0, 0} at the head of the list.
  rect_packer packer(c.size);
  for (const int_rect& r : c.released) packer.release(r);
  // A side that fits exactly outranks a small area: 20x5 goes into the 20x80 rectangle, not into
  // the smaller 50x10 one.
  EXPECT_EQ(packer.allocate(c.request), c.expected);
  // The order counts. The right part comes before the part below: 30x20 cut from 100x100 leaves
  // 70x100 and 30x80, together 9400.
  EXPECT_EQ(packer.free_rects(), c.free_after);
  EXPECT_EQ(packer.free_area(), c.free_area_after);
  // Released rectangles do not raise the total, so it is 0 for size {0, 0}. Widening before the
  // multiplication keeps 100000 * 100000 from overflowing.
  EXPECT_EQ(packer.total_area(), std::int64_t{c.size.x} * c.size.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectPacker,
    ::testing::Values(
        packer_case{"right_part_full_height_then_below_as_wide",
                    {100, 100}, {}, {30, 20}, {0, 0, 30, 20}, {{30, 0, 100, 100}, {0, 20, 30, 100}}, 9400},
        packer_case{"whole_area_leaves_nothing", {100, 100}, {}, {100, 100}, {0, 0, 100, 100}, {}, 0},
        packer_case{"too_wide_changes_nothing", {100, 100}, {}, {101, 1}, {}, {{0, 0, 100, 100}}, 10000},
        packer_case{"negative_size_changes_nothing", {100, 100}, {}, {-1, 5}, {}, {{0, 0, 100, 100}}, 10000},
        packer_case{"an_exact_fit_beats_none",
                    {0, 0},
                    {{0, 0, 50, 10}, {0, 10, 20, 90}},
                    {20, 5},
                    {0, 10, 20, 15},
                    {{0, 0, 0, 0}, {0, 0, 50, 10}, {0, 15, 20, 90}},
                    2000},
        packer_case{"then_the_smaller_area",
                    {0, 0},
                    {{0, 0, 40, 40}, {50, 0, 70, 20}},
                    {10, 10},
                    {50, 0, 60, 10},
                    {{0, 0, 0, 0}, {0, 0, 40, 40}, {60, 0, 70, 20}, {50, 10, 60, 20}},
                    1900},
        packer_case{"then_the_last_in_the_list",
                    {0, 0},
                    {{0, 0, 10, 10}, {20, 0, 30, 10}},
                    {5, 5},
                    {20, 0, 25, 5},
                    {{0, 0, 0, 0}, {0, 0, 10, 10}, {25, 0, 30, 10}, {20, 5, 25, 10}},
                    175},
        packer_case{"areas_beyond_32_bits",
                    {100000, 100000}, {}, {100000, 1}, {0, 0, 100000, 1}, {{0, 1, 100000, 100000}},
                    9999900000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane
