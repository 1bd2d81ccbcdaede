/*
 * Tests raster_quad, its clipped form and sw_draw_quad on planes with guards around them.
 * Hand-computed cases come first and fix which rows and columns a quad covers, where it samples
 * its texture and what a clip keeps. Seeded random draws follow and are compared with the
 * reference model, and with each other where the model does not apply. Coverage is half-open
 * throughout: the row and column holding the far end are not drawn.
 */
#include "quorvellis/quad_pipeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "quorvellis/raster_front.hpp"
#include "raster_planes.hpp"

namespace corvane::quorvellis {
namespace {

using testing::guarded_planes;

// Rounds to the nearest 1/65536, so 10.99 becomes 720241, still in column 10.
quad_vertex at(double x, double y, double u = 0, double v = 0) {
  const auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536)); };
  return {fixed(x), fixed(y), fixed(u), fixed(v)};
}

// Untextured, identity transforms, alpha 255: every covered pixel becomes
// opaque white.
std::vector<rect<int>> covered_rows(const std::vector<quad_vertex>& vertices, int width, int height) {
  // The scan below takes any nonzero pixel as covered, which works because the planes start at 0
  // and opaque white is not 0.
  guarded_planes planes(width, height);
  raster_quad(planes.colour_plane(), planes.light_plane(), planes.stride(), nullptr, render_options(),
              vertices.data(), static_cast<int>(vertices.size()));
  EXPECT_TRUE(planes.guard_intact());
  // One rectangle per row with any pixel covered, checking the row is one run.
  std::vector<rect<int>> rows;
  // Rows without a covered pixel add no rectangle, so an empty list means that nothing was drawn.
  for (int y = 0; y < height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (planes.colour(x, y) != 0) {
        EXPECT_EQ(planes.colour(x, y), 0x00ffffffu);
        if (first < 0) first = x;
        EXPECT_TRUE(last < 0 || last == x - 1) << "row " << y << " is not one run";
        last = x;
      }
    if (first >= 0) rows.push_back({first, y, last + 1, y + 1});
  }
  return rows;
}

std::vector<rect<int>> rows_of(const rect<int>& area) {
  std::vector<rect<int>> rows;
  for (int y = area.y0; y < area.y1; ++y) rows.push_back({area.x0, y, area.x1, y + 1});
  return rows;
}

// Only the integer parts count: y from 20.9 to 25.9 covers rows 20 to 24, like 20 to 25. A quad
// whose sides both fall in column 10, at 10 and 10.99, has width 0 and draws nothing.
TEST(QuadPipeline, CoversRowsAndColumnsByTheirIntegerParts) {
  const rect<int> box{10, 20, 30, 25};
  const struct {
    const char* name;
    std::vector<quad_vertex> vertices;
    std::vector<rect<int>> rows;
  } cases[] = {
      {"whole pixels", {at(10, 20), at(30, 20), at(30, 25), at(10, 25)}, rows_of(box)},
      {"reversed", {at(10, 25), at(30, 25), at(30, 20), at(10, 20)}, rows_of(box)},
      {"y fractions", {at(10, 20.9), at(30, 20.9), at(30, 25.9), at(10, 25.9)}, rows_of(box)},
      {"x fractions", {at(10.5, 20), at(30.5, 20), at(30.5, 25), at(10.5, 25)}, rows_of(box)},
      {"within one column", {at(10, 20), at(10.99, 20), at(10.99, 25), at(10, 25)}, {}},
      {"within one row", {at(10, 7.0), at(30, 7.2), at(30, 7.5), at(10, 7.9)}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(covered_rows(c.vertices, 40, 32), c.rows) << c.name;
}

// In row k the slanted side is at k + 0.5, whose integer part is k. Row 0 is therefore empty, and
// the expected list starts at 1.
TEST(QuadPipeline, ATriangleFillsKPixelsInRowK) {
  std::vector<rect<int>> expected;
  for (int k = 1; k <= 9; ++k) expected.push_back({0, k, k, k + 1});
  EXPECT_EQ(covered_rows({at(0, 0), at(10, 10), at(0, 10)}, 16, 16), expected);
}

// Each side's x is its edge's value at the middle of the row: with 1.5
// pixels per row the triangle's right side is at 1.5 k + 0.75 in row k.
TEST(QuadPipeline, SidesAreTakenAtTheMiddleOfEachRow) {
  std::vector<rect<int>> expected;
  // Row 1 ends at 147456 >> 16 = 2, from 2.25. Row 0 ends at 0.75, which is column 0, so it has no
  // entry.
  for (int k = 1; k < 10; ++k) expected.push_back({0, k, (49152 + 98304 * k) >> 16, k + 1});
  EXPECT_EQ(covered_rows({at(0, 0), at(15, 10), at(0, 10)}, 20, 12), expected);
}

// A steep edge falling 50 / 65536 of a pixel over 200 rows onto a pixel
// boundary: its rounded step would carry it below the boundary in the last
// rows, into a column left of every vertex.
TEST(QuadPipeline, AFallingEdgeStaysWithinItsEnds) {
  // In the model's arithmetic the step of -50 / 200 rounds down to -1 and so does its half, so the
  // side would be at 49 - k past the boundary in row k. From row 50 on that is negative, and
  // column 9 would be drawn but for the limit at the lower end.
  const std::vector<quad_vertex> quad = {{10 * 65536 + 50, 0, 0, 0}, at(20, 0), at(20, 200), at(10, 200)};
  EXPECT_EQ(covered_rows(quad, 24, 204), rows_of({10, 0, 20, 200}));
}

TEST(QuadPipeline, AnAxisAlignedQuadCopiesItsTexture) {
  const bitmap source = testing::position_source(8, 6);
  constexpr int W = 5, H = 4;
  const struct {
    bool mirrored;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    guarded_planes planes(12, 10);
    // Texture (1, 1) to (1 + W, 1 + H); mirrored, u runs from the right.
    const double u_left = c.mirrored ? 1 + W : 1, u_right = c.mirrored ? 1 : 1 + W;
    const quad_vertex quad[] = {at(3, 2, u_left, 1), at(3 + W, 2, u_right, 1), at(3 + W, 2 + H, u_right, 1 + H),
                                at(3, 2 + H, u_left, 1 + H)};
    raster_quad(planes.colour_plane(), planes.light_plane(), planes.stride(), source.data(), render_options(), quad,
                4);
    // Samples lie half a step into each pixel. Mirrored, u starts at 6 and steps by -1, so the
    // first pixel samples 5.5 and takes column 5, which is 1 + W - 1.
    for (int j = 0; j < H; ++j)
      for (int i = 0; i < W; ++i)
        EXPECT_EQ(planes.colour(3 + i, 2 + j), testing::position_colour(1 + (c.mirrored ? W - 1 - i : i), 1 + j))
            << "mirrored " << c.mirrored << " at " << i << ", " << j;
    // The first pixel past the right side and the first below the bottom must stay untouched.
    EXPECT_EQ(planes.colour(3 + W, 2), 0u);
    EXPECT_EQ(planes.colour(3, 2 + H), 0u);
  }
}

TEST(QuadPipeline, SamplesOutsideTheSourceTakeItsEdge) {
  const struct {
    int source_width, source_height;
    rect<int> quad;  // target pixels; the texture runs from -3 to 7 along it
    bool vertical;
  } cases[] = {{4, 1, {0, 0, 10, 1}, false}, {1, 4, {0, 0, 1, 10}, true}};
  // Pixel i samples at i - 2.5, so the integer parts run from -3 to 6 and are held to the source's
  // 0 to 3.
  const int expected[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  for (const auto& c : cases) {
    const bitmap source = testing::position_source(c.source_width, c.source_height);
    guarded_planes planes(10, 10);
    const auto corner = [&](int x, int y) {
      const double t = c.vertical ? y : x;
      // The other coordinate stays at 0.5, inside the source's single row or column, so only the
      // tested axis leaves the source.
      return at(x, y, c.vertical ? 0.5 : t - 3, c.vertical ? t - 3 : 0.5);
    };
    const quad_vertex quad[] = {corner(c.quad.x0, c.quad.y0), corner(c.quad.x1, c.quad.y0),
                                corner(c.quad.x1, c.quad.y1), corner(c.quad.x0, c.quad.y1)};
    raster_quad(planes.colour_plane(), planes.light_plane(), planes.stride(), source.data(), render_options(), quad,
                4);
    for (int i = 0; i < 10; ++i) {
      const color p = c.vertical ? planes.colour(0, i) : planes.colour(i, 0);
      EXPECT_EQ(c.vertical ? testing::row_of(p) : testing::column_of(p), expected[i]) << "pixel " << i;
    }
  }
}

// An empty source must not be treated like a null one, which would paint the quad white. Comparing
// whole planes with the copy taken before also covers the light plane.
TEST(QuadPipeline, SourcesWithoutPixelsDrawNothing) {
  for (const bitmap& empty : {bitmap(0, 5), bitmap(5, 0), bitmap()}) {
    guarded_planes planes(8, 8);
    const guarded_planes before = planes;
    const quad_vertex quad[] = {at(0, 0, 0, 0), at(8, 0, 5, 0), at(8, 8, 5, 5), at(0, 8, 0, 5)};
    raster_quad(planes.colour_plane(), planes.light_plane(), planes.stride(), empty.data(), render_options(), quad,
                4);
    raster_quad_clipped(planes.colour_plane(), planes.light_plane(), planes.stride(), empty.data(),
                        render_options(), quad, 4, {0, 0, 8, 8});
    EXPECT_TRUE(planes == before);
  }
}

// The quad (10, 20)-(30, 25) copying a 20 x 5 source pixel for pixel: what
// each clip keeps is the part of the quad inside it.
TEST(QuadPipeline, AClipKeepsExactlyTheUnclippedPixelsInsideIt) {
  const bitmap source = testing::position_source(20, 5);
  const quad_vertex quad[] = {at(10, 20, 0, 0), at(30, 20, 20, 0), at(30, 25, 20, 5), at(10, 25, 0, 5)};
  // Besides partial overlaps, the list has a clip larger than the planes, clips that only touch a
  // side of the quad, clips of zero width or height, and one with its corners reversed. All but
  // the first three must keep nothing.
  const rect<int> clips[] = {
      {15, 22, 25, 40}, {0, 0, 640, 480}, {10, 20, 30, 25}, {30, 20, 40, 25}, {10, 25, 30, 40},
      {0, 0, 40, 20},   {0, 0, 10, 48},   {12, 21, 12, 30}, {12, 21, 30, 21}, {25, 24, 15, 22},
  };
  for (const rect<int>& clip : clips) {
    guarded_planes planes(48, 40);
    raster_quad_clipped(planes.colour_plane(), planes.light_plane(), planes.stride(), source.data(),
                        render_options(), quad, 4, clip);
    EXPECT_TRUE(planes.guard_intact());
    int drawn = 0;
    for (int y = 0; y < planes.height(); ++y)
      for (int x = 0; x < planes.width(); ++x) {
        const bool kept = x >= std::max(10, clip.x0) && x < std::min(30, clip.x1) && y >= std::max(20, clip.y0) &&
                          y < std::min(25, clip.y1);
        EXPECT_EQ(planes.colour(x, y), kept ? testing::position_colour(x - 10, y - 20) : 0u)
            << clip << " at " << x << ", " << y;
        drawn += kept;
      }
    // Checks the expectation itself: columns 15 to 24 and rows 22 to 24 make 10 * 3 = 30 pixels,
    // so the rule for kept pixels cannot be false everywhere unnoticed.
    if (clip == rect<int>{15, 22, 25, 40}) {
      EXPECT_EQ(drawn, 30);
    }
  }
}

// Fills the bitmap and the model's copy with the same pixels. The kind decides what the opacity
// scan finds: no transparency, only fully clear or opaque pixels, or whatever the random colours
// hold, so that copy, key and blend are all reached. The model's light plane stays empty because a
// source's light is not read.
bitmap random_source(testing::random_pixels& random, reference::planes& model) {
  const int w = 3 + random.below(12), h = 3 + random.below(12);
  const int kind = random.below(3);  // opaque, keyed, translucent
  bitmap source(w, h);
  model = {w, h, std::vector<color>(std::size_t(w) * h), {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      color p = random.colour();
      if (kind == 0) p &= 0x00ffffff;
      if (kind == 1) p = random.below(2) ? 0xff000000 : p & 0x00ffffff;
      model.colour[std::size_t(y) * w + x] = source.row(y)[x] = p;
    }
  return source;
}

render_options random_options(testing::random_pixels& random) {
  render_options options;
  options.blend_mode = static_cast<blend_mode>(random.below(8));
  options.alpha = random.alpha();
  options.set_transform(0, random.transform());
  // Two independent random transforms would seldom be equal, so a third of the draws reuse the
  // first one to reach the one-source operations.
  options.set_transform(1, random.below(3) == 0 ? options.transform(0) : random.transform());
  return options;
}

// Axis-aligned whole-pixel quads whose texture spans their own size, in
// every blend mode, source case and opacity, against the plain model of a
// same-size blit (and of a white fill for untextured quads).
TEST(QuadPipeline, AxisAlignedQuadsEqualTheModelInEveryMode) {
  testing::random_pixels random(140);
  guarded_planes planes(24, 20);
  planes.randomise(random);
  // The model is copied once and then drawn on alongside the planes, so each draw starts from the
  // results of those before it. The fixed seed makes a failing draw repeatable.
  reference::planes model = planes.model();
  for (int draw = 0; draw < 400; ++draw) {
    reference::planes source_model;
    const bitmap source = random_source(random, source_model);
    const render_options options = random_options(random);
    // The rectangle is chosen to fit the source and then placed inside both source and target,
    // since neither the model nor the quad's texture range is clipped here. The + 1 lets it touch
    // the far edges.
    const int w = 1 + random.below(source_model.width), h = 1 + random.below(source_model.height);
    const int sx = random.below(source_model.width - w + 1), sy = random.below(source_model.height - h + 1);
    const int dx = random.below(planes.width() - w + 1), dy = random.below(planes.height() - h + 1);
    const bool textured = random.below(4) != 0;
    const quad_vertex quad[] = {at(dx, dy, sx, sy), at(dx + w, dy, sx + w, sy), at(dx + w, dy + h, sx + w, sy + h),
                                at(dx, dy + h, sx, sy + h)};
    raster_quad(planes.colour_plane(), planes.light_plane(), planes.stride(), textured ? source.data() : nullptr,
                options, quad, 4);
    // The model's blit picks its operation from the whole source, so a small opaque part of a
    // translucent source is still blended on both sides.
    if (textured)
      reference::blit(model, source_model, {dx, dy}, {sx, sy, sx + w, sy + h}, options);
    else
      reference::fill(model, 0x00ffffff, {dx, dy, dx + w, dy + h}, options);
    ASSERT_TRUE(planes.matches(model)) << "draw " << draw;
  }
  EXPECT_TRUE(planes.guard_intact());
}

// A convex quad around a centre, with 16.16 corners that have fractions,
// texture coordinates that may leave the source a little, and either
// winding.
std::vector<quad_vertex> random_convex_quad(testing::random_pixels& random, double cx, double cy, double radius,
                                            int source_width, int source_height) {
  // Sorted angles put the vertices in one direction round the centre; the reversal at the end
  // gives the other winding to about half of the quads.
  std::vector<double> angles;
  for (int i = 0; i < 4; ++i) angles.push_back(random.below(1 << 16) * (2 * std::numbers::pi / 65536));
  std::sort(angles.begin(), angles.end());
  std::vector<quad_vertex> quad;
  for (double a : angles) {
    // Each vertex lies between half the radius and the full radius from the centre, so the circle
    // bounds the quad. The caller relies on this to keep it inside the planes.
    const double r = radius * (0.5 + random.below(1000) / 2000.0);
    // Gives coordinates from a tenth of the size before the source to about a tenth after it, so
    // that samples at the edge are reached too.
    const auto texture = [&](int size) { return (random.below(1200) - 100) * size / 1000.0; };
    quad.push_back(at(cx + r * std::cos(a), cy + r * std::sin(a), texture(source_width), texture(source_height)));
  }
  if (random.below(2)) std::reverse(quad.begin(), quad.end());
  return quad;
}

// Seeded random convex quads in random modes: the picture is the model's,
// reversing the vertex list changes nothing, nothing outside the vertices' rows and columns is
// written, a clipped walk equals the unclipped one inside its clip and
// leaves everything else, and the front's quads keep to their target.
TEST(QuadPipeline, RandomConvexQuadsKeepTheirProperties) {
  testing::random_pixels random(145);
  constexpr int width = 40, height = 32;
  guarded_planes initial(width, height);
  int modelled = 0;
  constexpr int draws = 1500;
  for (int draw = 0; draw < draws; ++draw) {
    // Every variant below starts from its own copy of these planes, so any difference between them
    // comes from the draw alone.
    initial.randomise(random);
    reference::planes source_model;
    bitmap source = random_source(random, source_model);
    bitmap_data* texture = random.below(4) != 0 ? source.data() : nullptr;
    const render_options options = random_options(random);
    const double radius = 1 + random.below(1500) / 100.0;
    // The centre stays at least a radius from each side, because raster_quad gets no clip. The
    // radius is at most 15.99, which leaves the range for the 32 rows just above 0.
    const double cx = radius + random.below(int((width - 2 * radius) * 100)) / 100.0;
    const double cy = radius + random.below(int((height - 2 * radius) * 100)) / 100.0;
    const std::vector<quad_vertex> quad = random_convex_quad(random, cx, cy, radius, source.size().x, source.size().y);
    SCOPED_TRACE(::testing::Message() << "draw " << draw);

    guarded_planes unclipped = initial;
    raster_quad(unclipped.colour_plane(), unclipped.light_plane(), unclipped.stride(), texture, options, quad.data(),
                4);
    ASSERT_TRUE(unclipped.guard_intact());
    reference::planes model = initial.model();
    // When the model refuses a quad, its partly drawn planes are dropped and only the checks below
    // apply. The count must pass 1350 of the 1500 draws, so the comparison cannot quietly stop
    // happening.
    if (reference::quad(model, texture ? &source_model : nullptr, quad, options)) {
      ASSERT_TRUE(unclipped.matches(model));
      ++modelled;
    }

    const auto [min_x, max_x] = std::minmax({quad[0].x, quad[1].x, quad[2].x, quad[3].x});
    const auto [min_y, max_y] = std::minmax({quad[0].y, quad[1].y, quad[2].y, quad[3].y});
    // The shift takes the integer part, rounding down, and the far row and column are excluded as
    // in the drawing itself.
    const rect<int> bounds{min_x >> 16, min_y >> 16, max_x >> 16, max_y >> 16};

    // The vertex order must not change a single pixel, even for quads the model refuses.
    guarded_planes reversed = initial;
    const std::vector<quad_vertex> backwards(quad.rbegin(), quad.rend());
    raster_quad(reversed.colour_plane(), reversed.light_plane(), reversed.stride(), texture, options,
                backwards.data(), 4);
    ASSERT_TRUE(reversed == unclipped);

    const int x0 = random.below(width), y0 = random.below(height);
    // The size may come out as 0, so empty clips are tried as well.
    const rect<int> clip{x0, y0, x0 + random.below(width - x0 + 1), y0 + random.below(height - y0 + 1)};
    guarded_planes clipped = initial;
    raster_quad_clipped(clipped.colour_plane(), clipped.light_plane(), clipped.stride(), texture, options,
                        quad.data(), 4, clip);

    // The front, on a target that ends before the planes do.
    const vector2<int> smaller{random.below(width + 1), random.below(height + 1)};
    guarded_planes front = initial;
    // The front takes exactly four vertices by value type, while the other calls take a pointer
    // and a count. The stride stays that of the full planes although the target is smaller.
    quad_vertices four;
    std::copy(quad.begin(), quad.end(), four.begin());
    sw_draw_quad(front.colour_plane(), front.light_plane(), front.stride(), smaller, four, texture, options);

    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool in_bounds = x >= bounds.x0 && x < bounds.x1 && y >= bounds.y0 && y < bounds.y1;
        const bool in_clip = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
        const bool in_front = x < smaller.x && y < smaller.y;
        // The expected pixel is from the unclipped draw inside the limit and from the starting
        // planes outside it. Sampling must therefore not shift when a clip cuts off the start of a
        // row or the first rows.
        const guarded_planes& clip_expected = in_clip ? unclipped : initial;
        const guarded_planes& front_expected = in_front ? unclipped : initial;
        if (!in_bounds) {
          ASSERT_EQ(unclipped.colour(x, y), initial.colour(x, y)) << x << ", " << y;
          ASSERT_EQ(unclipped.light(x, y), initial.light(x, y)) << x << ", " << y;
        }
        ASSERT_EQ(clipped.colour(x, y), clip_expected.colour(x, y)) << x << ", " << y;
        ASSERT_EQ(clipped.light(x, y), clip_expected.light(x, y)) << x << ", " << y;
        ASSERT_EQ(front.colour(x, y), front_expected.colour(x, y)) << x << ", " << y;
        ASSERT_EQ(front.light(x, y), front_expected.light(x, y)) << x << ", " << y;
      }
    ASSERT_TRUE(clipped.guard_intact());
    ASSERT_TRUE(front.guard_intact());
  }
  // Quads that rounding made not strictly convex are left to the other checks.
  EXPECT_GT(modelled, draws * 9 / 10);
}

}  // namespace
}  // namespace corvane::quorvellis
