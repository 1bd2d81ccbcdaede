/*
 * Checks how a target and a source rectangle become four 16.16 vertices, in the order top-left,
 * top-right, bottom-right, bottom-left. The tests cover the number conversion, then plain scaling,
 * then all eight combinations of flips and transposition.
 */
#include "quorvellis/quad_from_rects.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace corvane::quorvellis {
namespace {

// A third is 21845.33 in 16.16, so flooring the negative one would give -21846 instead. Values
// beyond 32 bits stop at the nearest limit, and a NaN becomes 0.
TEST(QuadFromRects, FixedPointTruncatesTowardZero) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float value;
    std::int32_t fixed;
  } cases[] = {
      {2.5f, 163840},        {-0.75f, -49152},     {10.5f, 688128},   {1.0f / 3.0f, 21845},
      {-1.0f / 3.0f, -21845}, {0.0f, 0},            {1e9f, 0x7fffffff}, {-1e9f, -0x7fffffff - 1},
      {nan, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(to_fixed_truncated(c.value), c.fixed) << c.value;
}

// Texture coordinates are the source's own corners: the target is 32 wide (2097152) and the source
// 16 (1048576), so u advances half a pixel per target pixel.
TEST(QuadFromRects, PositionsAndScaledTextureCorners) {
  const quad_vertices q = quad_from_rects({0, 0, 32, 16}, {0, 0, 16, 8}, render_options());
  const quad_vertices expected = {{{0, 0, 0, 0},
                                   {2097152, 0, 1048576, 0},
                                   {2097152, 1048576, 1048576, 524288},
                                   {0, 1048576, 0, 524288}}};
  EXPECT_EQ(q, expected);
}

// The four source bounds all differ, so a swapped axis or corner shows up. Positions must stay put
// in every case; only u and v move. Transposed alone, the top edge keeps u at its end while v runs
// from start to end.
TEST(QuadFromRects, EveryOrientation) {
  constexpr std::int32_t S0 = 3 << 16, S1 = 5 << 16;  // source x0, y0
  constexpr std::int32_t E0 = 11 << 16, E1 = 13 << 16;  // source x1, y1
  struct uv {
    char u, v;  // 'S' or 'E'
  };
  const struct {
    bool flip_x, flip_y, transpose;
    uv corners[4];  // top-left, top-right, bottom-right, bottom-left
  } cases[] = {
      {false, false, false, {{'S', 'S'}, {'E', 'S'}, {'E', 'E'}, {'S', 'E'}}},
      {false, false, true, {{'E', 'S'}, {'E', 'E'}, {'S', 'E'}, {'S', 'S'}}},
      {false, true, false, {{'S', 'E'}, {'E', 'E'}, {'E', 'S'}, {'S', 'S'}}},
      {false, true, true, {{'E', 'E'}, {'E', 'S'}, {'S', 'S'}, {'S', 'E'}}},
      {true, false, false, {{'E', 'S'}, {'S', 'S'}, {'S', 'E'}, {'E', 'E'}}},
      {true, false, true, {{'S', 'S'}, {'S', 'E'}, {'E', 'E'}, {'E', 'S'}}},
      {true, true, false, {{'E', 'E'}, {'S', 'E'}, {'S', 'S'}, {'E', 'S'}}},
      {true, true, true, {{'S', 'E'}, {'S', 'S'}, {'E', 'S'}, {'E', 'E'}}},
  };
  const std::int32_t positions[4][2] = {{1 << 16, 2 << 16}, {7 << 16, 2 << 16}, {7 << 16, 9 << 16}, {1 << 16, 9 << 16}};
  for (const auto& c : cases) {
    render_options o;
    o.flip_x = c.flip_x;
    o.flip_y = c.flip_y;
    o.transpose = c.transpose;
    const quad_vertices q = quad_from_rects({1, 2, 7, 9}, {3, 5, 11, 13}, o);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "flip_x " << c.flip_x << " flip_y " << c.flip_y << " transpose "
                                      << c.transpose << " corner " << i);
      EXPECT_EQ(q[i].x, positions[i][0]);
      EXPECT_EQ(q[i].y, positions[i][1]);
      EXPECT_EQ(q[i].u, c.corners[i].u == 'S' ? S0 : E0);
      EXPECT_EQ(q[i].v, c.corners[i].v == 'S' ? S1 : E1);
    }
  }
}

}  // namespace
}  // namespace corvane::quorvellis
