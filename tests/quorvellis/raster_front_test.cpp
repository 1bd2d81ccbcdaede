#include "quorvellis/raster_front.hpp"

#include <gtest/gtest.h>

#include "quorvellis/bitmap.hpp"
#include "raster_planes.hpp"

namespace corvane::quorvellis {
namespace {

using testing::guarded_planes;

TEST(RasterFront, SameSizeUnorientedBlitsTakeTheRectanglePipeline) {
  const rect<int> tile{0, 0, 16, 16};
  const struct {
    rect<int> destination;
    bool flip_x, flip_y, transpose;
    blit_pipeline expected;
  } cases[] = {
      {{0, 0, 16, 16}, false, false, false, blit_pipeline::rectangle},
      {{40, 8, 56, 24}, false, false, false, blit_pipeline::rectangle},
      {{0, 0, 16, 16}, true, false, false, blit_pipeline::affine},
      {{0, 0, 16, 16}, false, true, false, blit_pipeline::affine},
      {{0, 0, 16, 16}, false, false, true, blit_pipeline::affine},
      {{0, 0, 32, 32}, false, false, false, blit_pipeline::affine},
      {{0, 0, 16, 17}, false, false, false, blit_pipeline::affine},
  };
  for (const auto& c : cases) {
    render_options o;
    o.flip_x = c.flip_x;
    o.flip_y = c.flip_y;
    o.transpose = c.transpose;
    EXPECT_EQ(blit_pipeline_for(c.destination, tile, o), c.expected) << c.destination;
  }
}

TEST(RasterFront, FillsKeepToTheTarget) {
  const struct {
    rect<int> area;
    rect<int> kept;
  } cases[] = {
      {{-3, -3, 3, 2}, {0, 0, 3, 2}},
      {{4, 5, 100, 100}, {4, 5, 8, 6}},
      {{-100000, 2, 100000, 3}, {0, 2, 8, 3}},
      {{9, 0, 12, 6}, {}},
  };
  for (const auto& c : cases) {
    guarded_planes planes(8, 6);
    sw_fill(planes.colour_plane(), planes.light_plane(), planes.stride(), planes.size(), 0x00ff0000, c.area,
            render_options());
    EXPECT_TRUE(planes.guard_intact()) << c.area;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool kept = x >= c.kept.x0 && x < c.kept.x1 && y >= c.kept.y0 && y < c.kept.y1;
        EXPECT_EQ(planes.colour(x, y), kept ? 0x00ff0000u : 0u) << c.area << " at " << x << ", " << y;
      }
  }
}

quad_vertex corner(int x, int y, int u = 0, int v = 0) { return {x << 16, y << 16, u << 16, v << 16}; }

// The caller's clip is kept to the target too, and a source without pixels
// draws nothing in either quad entry.
TEST(RasterFront, QuadsKeepToTheTarget) {
  const quad_vertices square = {corner(-4, -4, 0, 0), corner(6, -4, 4, 0), corner(6, 6, 4, 4), corner(-4, 6, 0, 4)};
  const bitmap source = testing::position_source(4, 4);
  guarded_planes planes(4, 4);
  sw_draw_quad_clipped(planes.colour_plane(), planes.light_plane(), planes.stride(), planes.size(), square,
                       source.data(), render_options(), {-10, -10, 10, 10});
  EXPECT_TRUE(planes.guard_intact());
  // 10 pixels sample 4: the target's pixel x reads column (x + 4) * 4 / 10.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(planes.colour(x, y), testing::position_colour((x + 4) * 4 / 10, (y + 4) * 4 / 10));

  for (const bitmap& empty : {bitmap(0, 3), bitmap(3, 0)}) {
    guarded_planes untouched(4, 4);
    sw_draw_quad(untouched.colour_plane(), untouched.light_plane(), untouched.stride(), untouched.size(), square,
                 empty.data(), render_options());
    sw_draw_quad_clipped(untouched.colour_plane(), untouched.light_plane(), untouched.stride(), untouched.size(),
                         square, empty.data(), render_options(), {0, 0, 4, 4});
    sw_blit(untouched.colour_plane(), untouched.light_plane(), untouched.stride(), untouched.size(), empty.data(),
            {0, 0, 4, 4}, {0, 0, 3, 3}, render_options());
    EXPECT_TRUE(untouched == guarded_planes(4, 4));
  }
}

TEST(RasterFront, AQuadOnABitmapDrawsOnlyItsInsidePart) {
  bitmap target(8, 8);
  target.fill_rect(0x00000000, boost::optional<rect<int>>());
  const quad_vertices square = {corner(-4, -4), corner(4, -4), corner(4, 4), corner(-4, 4)};
  target.draw_quad(square, nullptr, render_options());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(target.pixel(x, y), x < 4 && y < 4 ? 0x00ffffffu : 0u) << x << ", " << y;
}

}  // namespace
}  // namespace corvane::quorvellis
