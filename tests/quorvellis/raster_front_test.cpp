/*
 * Checks that the rasterizer's front entries choose the expected pipeline and keep their writes
 * inside the target. Fills, blits and quads draw into guarded_planes, where a write outside the
 * target shows as a changed guard cell. Quads are compared with computed source positions and, in
 * a seeded run, with raster_quad_clipped() called directly. The last test goes through
 * bitmap::draw_quad() instead of raw planes.
 */
#include "quorvellis/raster_front.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/quad_pipeline.hpp"
#include "raster_planes.hpp"

namespace corvane::quorvellis {
namespace {

using testing::guarded_planes;

// The rectangle pipeline needs equal width and height and no flip or transpose; position does not
// count, as the move to 40, 8 shows. One extra row, 17 against 16, is enough for the affine
// pipeline.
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

// Areas are half-open and the target is 8 x 6, so {4, 5, 100, 100} keeps just columns 4 to 7 of
// row 5, and an area starting at column 9 keeps nothing.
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

// Turns whole pixels and texels into fixed point with 16 fraction bits: 6 becomes 6 * 65536 =
// 393216.
quad_vertex corner(int x, int y, int u = 0, int v = 0) { return {x << 16, y << 16, u << 16, v << 16}; }

// The caller's clip is kept to the target too, and a source without pixels
// draws nothing in either quad entry.
TEST(RasterFront, QuadsKeepToTheTarget) {
  // The square covers pixels -4 to 5 on both axes and the guard band reaches from -4 to 7, so
  // whatever is drawn outside the 4 x 4 target lands in the band. Target columns 0 to 3 read
  // source columns 1, 2, 2, 2.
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

  // One source has no columns, the other no rows, so testing a single side for zero is not enough.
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

// Whole-pixel rectangles with unmirrored textures of their own size (the
// quads a blit becomes) may take the rectangle loops: the pixels must be the
// walk's, also where the quad leaves the target or its texture the source.
TEST(RasterFront, UnscaledRectangularQuadsDrawAsTheWalkDoes) {
  // The fixed seed repeats the same quads on each run, so the draw number in the trace identifies
  // a failing one.
  testing::random_pixels random(123);
  bitmap source(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) source.row(y)[x] = random.below(3) ? random.colour() & 0x00ffffff : 0xff000000;
  for (int draw = 0; draw < 300; ++draw) {
    guarded_planes initial(16, 12);
    initial.randomise(random);
    render_options options;
    options.blend_mode = static_cast<blend_mode>(random.below(7));
    options.alpha = random.alpha();
    const int w = 1 + random.below(11), h = 1 + random.below(9);
    // On a 16 x 12 target with a 9 x 7 source, x runs from -4 to 17 and u from -2 to 9, so quads
    // can hang over an edge or miss the target, and their textures can run past the source.
    const int x = random.below(22) - 4, y = random.below(18) - 4, u = random.below(12) - 2, v = random.below(10) - 2;
    const quad_vertices quad = {corner(x, y, u, v), corner(x + w, y, u + w, v), corner(x + w, y + h, u + w, v + h),
                                corner(x, y + h, u, v + h)};
    const rect<int> clip{random.below(8) - 2, random.below(6) - 2, 8 + random.below(12), 6 + random.below(10)};
    // raster_quad_clipped() is given no target size, so its clip must already lie inside the
    // planes. The front entry gets the uncut clip and has to reach the same pixels.
    const rect<int> kept{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, 16), std::min(clip.y1, 12)};
    SCOPED_TRACE(::testing::Message() << "draw " << draw);

    guarded_planes walked = initial;
    raster_quad_clipped(walked.colour_plane(), walked.light_plane(), walked.stride(), source.data(), options,
                        quad.data(), 4, {0, 0, 16, 12});
    guarded_planes front = initial;
    sw_draw_quad(front.colour_plane(), front.light_plane(), front.stride(), front.size(), quad, source.data(), options);
    // Equality takes in both planes with their guard bands.
    ASSERT_TRUE(front == walked);

    guarded_planes walked_clipped = initial;
    raster_quad_clipped(walked_clipped.colour_plane(), walked_clipped.light_plane(), walked_clipped.stride(),
                        source.data(), options, quad.data(), 4, kept);
    guarded_planes front_clipped = initial;
    sw_draw_quad_clipped(front_clipped.colour_plane(), front_clipped.light_plane(), front_clipped.stride(),
                         front_clipped.size(), quad, source.data(), options, clip);
    ASSERT_TRUE(front_clipped == walked_clipped);
  }
}

TEST(RasterFront, AQuadOnABitmapDrawsOnlyItsInsidePart) {
  bitmap target(8, 8);
  target.fill_rect(0x00000000, boost::optional<rect<int>>());
  // The edge at 4 is exclusive, so columns and rows 0 to 3 are drawn. Without a texture the quad
  // comes out white.
  const quad_vertices square = {corner(-4, -4), corner(4, -4), corner(4, 4), corner(-4, 4)};
  target.draw_quad(square, nullptr, render_options());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(target.pixel(x, y), x < 4 && y < 4 ? 0x00ffffffu : 0u) << x << ", " << y;
}

}  // namespace
}  // namespace corvane::quorvellis
