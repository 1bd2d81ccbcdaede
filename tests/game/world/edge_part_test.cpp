// Clipping an edge to a half-plane against testing each point of it: the
// clip finds its bounds by a quotient, which must round down and up the
// right way for negative and odd distances and for steps of two.
#include <gtest/gtest.h>

#include <optional>

#include "game/world/direction.hpp"
#include "game/world/tile_edges.hpp"

namespace corvane::vantrel {
namespace {

TEST(EdgePart, KeepsExactlyThePointsOnTheKeptSideForEveryDirectionAndBound) {
  for (int dir = 0; dir < 8; ++dir)
    for (const long long length : {5LL, -4LL})
      for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
          for (long long bound = -13; bound <= 13; ++bound) {
            const tile_edge edge{-3, 2, dir, length};
            edge_part part(edge);
            part.keep_at_least(a, b, bound);
            std::optional<long long> first, last;
            for (long long s = std::min(0LL, length); s <= std::max(0LL, length); ++s) {
              const long long x = edge.x + s * direction::dx[dir], y = edge.y + s * direction::dy[dir];
              if (a * x + b * y < bound) continue;
              if (!first) first = s;
              last = s;
            }
            const auto where = ::testing::Message() << "dir " << dir << " length " << length << " a " << a << " b "
                                                    << b << " bound " << bound;
            if (!first) {
              EXPECT_GT(part.first, part.last) << where;
            } else {
              EXPECT_EQ(part.first, *first) << where;
              EXPECT_EQ(part.last, *last) << where;
            }
          }
}

}  // namespace
}  // namespace corvane::vantrel
