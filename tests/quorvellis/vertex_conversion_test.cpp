#include "quorvellis/vertex_conversion.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "quorvellis/quad_from_rects.hpp"

namespace corvane::quorvellis {
namespace {

// Vertices from floats round halves away from zero; rectangles of a blit
// truncate toward zero. They agree where the value is a whole 1/65536.
TEST(VertexConversion, RoundingAgainstTruncation) {
  const struct {
    float value;
    std::int32_t rounded, truncated;
  } cases[] = {
      {2.5f, 163840, 163840},
      {-0.75f, -49152, -49152},
      {1.5f / 65536, 2, 1},
      {-1.5f / 65536, -2, -1},
      {0.4f / 65536, 0, 0},
      {-2.6f / 65536, -3, -2},
      {1e9f, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_fixed_rounded(c.value), c.rounded) << c.value;
    EXPECT_EQ(to_fixed_truncated(c.value), c.truncated) << c.value;
  }
}

TEST(VertexConversion, ToAndFromFixedPoint) {
  const quad_vertex v = to_fixed_vertex(10.5f, -3.25f, 0.5f / 65536, 7.0f);
  EXPECT_EQ(v, (quad_vertex{688128, -212992, 1, 458752}));
  const float_vertex f = to_float_vertex(v);
  EXPECT_FLOAT_EQ(f.x, 10.5f);
  EXPECT_FLOAT_EQ(f.y, -3.25f);
  EXPECT_FLOAT_EQ(f.u, 1.0f / 65536);
  EXPECT_FLOAT_EQ(f.v, 7.0f);
  EXPECT_ANY_THROW(to_fixed_vertex(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0));
}

}  // namespace
}  // namespace corvane::quorvellis
