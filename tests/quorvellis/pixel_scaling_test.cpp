#include "quorvellis/pixel_scaling.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace corvane {
namespace {

using rows = std::vector<std::vector<unsigned int>>;

pixel_array plane_of(const rows& r) {
  pixel_array plane(0, 0, static_cast<int>(r[0].size()), static_cast<int>(r.size()));
  for (int y = 0; y < plane.height(); ++y)
    for (int x = 0; x < plane.width(); ++x) plane(x, y) = r[y][x];
  return plane;
}

rows rows_of(const pixel_array& plane) {
  rows r(plane.height(), std::vector<unsigned int>(plane.width()));
  for (int y = 0; y < plane.height(); ++y)
    for (int x = 0; x < plane.width(); ++x) r[y][x] = plane(x, y);
  return r;
}

// A few colours, so the edge rules find equal neighbours often.
pixel_array random_plane(std::mt19937& random, int width, int height, unsigned int colours) {
  pixel_array plane(0, 0, width, height);
  for (unsigned int& cell : plane.cells()) cell = 0x00101010 * (random() % colours) + (random() % 2) * 0xff000000;
  return plane;
}

constexpr unsigned int A = 0x00ff0000, B = 0xff000000;

TEST(Scale2x, CrossingDiagonals) {
  EXPECT_EQ(rows_of(scale2x(plane_of({{A, B}, {B, A}}))),
            (rows{{A, A, B, B}, {A, B, A, B}, {B, A, B, A}, {B, B, A, A}}));
  EXPECT_EQ(rows_of(scale2x(plane_of({{A}}))), (rows{{A, A}, {A, A}}));
}

TEST(Scale3x, CornerAndEdgeRules) {
  // A single differing pixel in a 3 x 3 field: every neighbour pair around
  // it is equal (B = D = F = H = A), so no rule fires and it stays a block.
  const pixel_array dot = plane_of({{A, A, A}, {A, B, A}, {A, A, A}});
  const pixel_array out = scale3x(dot);
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 6; ++x) EXPECT_EQ(out(x, y), B);

  // The diagonal pattern: E = A at (0, 0) has F = H = B below and right.
  const pixel_array diagonal = scale3x(plane_of({{A, B}, {B, A}}));
  EXPECT_EQ(rows_of(diagonal)[0], (std::vector<unsigned int>{A, A, A, B, B, B}));
  EXPECT_EQ(rows_of(diagonal)[2], (std::vector<unsigned int>{A, B, B, A, A, B}));
}

TEST(PixelArt, EveryOutputPixelIsOneOfItsSourcePixels) {
  std::mt19937 random(5);
  for (int round = 0; round < 50; ++round) {
    const pixel_array source = random_plane(random, 1 + random() % 9, 1 + random() % 9, 3);
    for (int factor : {2, 3}) {
      const pixel_array out = factor == 2 ? scale2x(source) : scale3x(source);
      ASSERT_EQ(out.width(), factor * source.width());
      ASSERT_EQ(out.height(), factor * source.height());
      for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
          // The block's own pixel or one of its clamped neighbours.
          std::set<unsigned int> allowed;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              allowed.insert(source(std::clamp(x / factor + dx, 0, source.width() - 1),
                                    std::clamp(y / factor + dy, 0, source.height() - 1)));
          ASSERT_TRUE(allowed.count(out(x, y))) << "factor " << factor << " at " << x << ", " << y;
        }
    }
  }
}

TEST(ScalePixels, EveryFactorReplicatesBlocks) {
  std::mt19937 random(9);
  const pixel_array source = random_plane(random, 5, 3, 200);
  for (int factor : {2, 3, 4, 5, 7}) {
    const pixel_array out = scale_pixels(source, factor);
    ASSERT_EQ(out.x1(), 5 * factor);
    ASSERT_EQ(out.y1(), 3 * factor);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out(x, y), source(x / factor, y / factor)) << factor;
    // Shrinking by the same factor averages equal pixels: the source again.
    EXPECT_EQ(downscale(out, factor), source) << factor;
  }
  EXPECT_EQ(scale_pixels(source, 1), source);
  EXPECT_TRUE(scale_pixels(source, 0).empty());
  EXPECT_EQ(scale_pixels(source, 0).x1(), 0);
  EXPECT_THROW(scale_pixels(source, -1), std::invalid_argument);
}

TEST(Scaling, PlanesWithoutStorageStayWithoutStorage) {
  const pixel_array none;
  const pixel_array column(0, 0, 0, 5);
  for (const pixel_array* plane : {&none, &column}) {
    EXPECT_EQ(scale_pixels(*plane, 3), *plane);
    EXPECT_EQ(scale2x(*plane), *plane);
    EXPECT_EQ(scale3x(*plane), *plane);
    EXPECT_EQ(downscale(*plane, 2), *plane);
    EXPECT_TRUE(downscale(*plane, 2).empty());
  }
}

TEST(Scaling, ResultsTooLargeAreRefusedBeforeAllocating) {
  const pixel_array wide(0, 0, 0x40000000, 0);  // no cells
  pixel_array one(0, 0, 1, 1);
  EXPECT_THROW(scale_pixels(one, 0x10000), std::length_error);
  EXPECT_THROW(scale_pixels(pixel_array(0, 0, 0x7fff, 1), 0x10000), std::length_error);
  EXPECT_NO_THROW(scale_pixels(wide, 4));
}

TEST(Downscale, AveragesEachByteOfBlocks) {
  struct downscale_case {
    rows source;
    int factor;
    rows expected;
  };
  const downscale_case cases[] = {
      // Premultiplied averaging: half-transparent, half-bright red.
      {{{0x00ff0000, 0xff000000}}, 2, {{0x7f7f0000}}},
      // The last column and row of 5 x 3 do not contribute.
      {{{0x00000004, 0x00000008, 0x00000010, 0x00000020, 0xff000000},
        {0x00000004, 0x00000008, 0x00000010, 0x00000020, 0xff000000},
        {0xff000000, 0xff000000, 0xff000000, 0xff000000, 0xff000000}},
       2,
       {{0x00000006, 0x00000018}}},
      // Blocks are clamped to the plane: all four pixels.
      {{{0x00000000, 0x04000000}, {0x08000000, 0x0c000000}}, 4, {{0x06000000}}},
      // Truncation, per byte, with no carry between bytes.
      {{{0x01ff01ff, 0x00fe00fe, 0x00fe00fe}}, 3, {{0x00fe00fe}}},
  };
  for (const downscale_case& c : cases) EXPECT_EQ(rows_of(downscale(plane_of(c.source), c.factor)), c.expected);
  EXPECT_THROW(downscale(plane_of({{1}}), 0), std::invalid_argument);
}

}  // namespace
}  // namespace corvane
