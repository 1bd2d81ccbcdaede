/*
 * Checks which source pixel each destination pixel reads when a software blit scales, mirrors or
 * turns a bitmap, and that nothing outside the target changes. Most tests draw a source whose
 * colours encode column and row, so a wrong sample shows up as a wrong position. The blending test
 * instead compares random draws with a reference model. Draws go into guarded planes, mostly
 * through sw_blit, which picks the pipeline; one test calls the affine rasteriser directly.
 */
#include "quorvellis/affine_blit.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "quorvellis/raster_front.hpp"
#include "raster_planes.hpp"

namespace corvane::quorvellis {
namespace {

using testing::guarded_planes;

render_options oriented(bool flip_x, bool flip_y, bool transpose = false) {
  render_options o;
  o.flip_x = flip_x;
  o.flip_y = flip_y;
  o.transpose = transpose;
  return o;
}

// The target is the full size of the planes here; a test that needs a smaller target calls sw_blit
// itself.
void blit(guarded_planes& planes, const bitmap& source, const rect<int>& destination, const rect<int>& source_area,
          const render_options& options) {
  sw_blit(planes.colour_plane(), planes.light_plane(), planes.stride(), planes.size(), source.data(), destination,
          source_area, options);
}

TEST(AffineBlit, SamplesPixelCentresNearestNeighbour) {
  // Without a flip, destination column i reads the source column holding (i + 0.5) * source width
  // / destination width, rounded down, and rows work alike. From 4 to 8, column 3 gives 1.75 and
  // reads 1; from 8 to 4, column 0 gives exactly 1 and reads 1.
  const struct {
    const char* name;
    vector2<int> source_size;
    rect<int> destination;
    render_options options;
    std::vector<int> columns;  // read for each destination column
    std::vector<int> rows;     // read for each destination row
  } cases[] = {
      {"4 to 8", {4, 4}, {0, 0, 8, 8}, {}, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 2, 2, 3, 3}},
      {"8 to 4", {8, 8}, {0, 0, 4, 4}, {}, {1, 3, 5, 7}, {1, 3, 5, 7}},
      {"flip_x", {4, 4}, {0, 0, 4, 4}, oriented(true, false), {3, 2, 1, 0}, {0, 1, 2, 3}},
      {"flip_y", {4, 4}, {0, 0, 4, 4}, oriented(false, true), {0, 1, 2, 3}, {3, 2, 1, 0}},
      {"3 x 3 to 1", {3, 3}, {5, 6, 6, 7}, {}, {1}, {1}},
      {"offset 2 to 6", {2, 1}, {3, 4, 9, 5}, {}, {0, 0, 0, 1, 1, 1}, {0}},
      // The middle sample lies on the boundary between the two columns;
      // steps rounded down put it in the lower one.
      {"flip_x 2 to 3", {2, 1}, {0, 0, 3, 1}, oriented(true, false), {1, 0, 0}, {0}},
  };
  for (const auto& c : cases) {
    const bitmap source = testing::position_source(c.source_size.x, c.source_size.y);
    guarded_planes planes(12, 12);
    blit(planes, source, c.destination, {0, 0, c.source_size.x, c.source_size.y}, c.options);
    EXPECT_TRUE(planes.guard_intact()) << c.name;
    for (int y = 0; y < planes.height(); ++y)
      for (int x = 0; x < planes.width(); ++x) {
        const int i = x - c.destination.x0, j = y - c.destination.y0;
        const bool inside = i >= 0 && j >= 0 && x < c.destination.x1 && y < c.destination.y1;
        // The lists are indexed only when the pixel is inside, since i and j may be negative or
        // past their ends otherwise. Pixels around the destination must still be 0.
        EXPECT_EQ(planes.colour(x, y), inside ? testing::position_colour(c.columns[i], c.rows[j]) : 0u)
            << c.name << " at " << x << ", " << y;
      }
  }
}

// A W x H source into an H x W rectangle: transpose alone turns it a
// quarter (pixel (x, y) shows source (W - 1 - y, x)); with flip_x it is the
// plain transposition.
TEST(AffineBlit, TransposeTurnsOrExchangesAxes) {
  // The destination is 3 x 2 for a 2 x 3 source, so nothing is scaled and x walks the source rows.
  // Pixel (2, 0) reads source (1, 2) when only transposed, and (0, 2) with flip_x.
  const bitmap source = testing::position_source(2, 3);
  for (const bool flip_x : {false, true}) {
    guarded_planes planes(3, 2);
    blit(planes, source, {0, 0, 3, 2}, {0, 0, 2, 3}, oriented(flip_x, false, true));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(planes.colour(x, y), testing::position_colour(flip_x ? y : 1 - y, x))
            << "flip_x " << flip_x << " at " << x << ", " << y;
  }
}

TEST(AffineBlit, AQuadWithoutRowsDrawsNothing) {
  const bitmap source = testing::position_source(4, 4);
  guarded_planes planes(8, 8);
  const guarded_planes before = planes;
  // Coordinates are 16.16 fixed point. The first and third vertices have heights 3 and 3 + 0xffff
  // / 65536, which share the whole part 3, so no row lies between them. The other two vertices are
  // 8 rows apart, and still nothing may be drawn.
  const quad_vertices flat = {{{0, 3 << 16, 0, 0}, {8 << 16, 0, 4 << 16, 0}, {0, (3 << 16) + 0xffff, 0, 4 << 16},
                               {8 << 16, 8 << 16, 4 << 16, 4 << 16}}};
  raster_affine_blit(planes.colour_plane(), planes.light_plane(), planes.stride(), source.data(), render_options(),
                     flat, {0, 0, 8, 8});
  EXPECT_TRUE(planes == before);
}

TEST(AffineBlit, RowsAboveTheTargetSampleAsIfDrawn) {
  const bitmap source = testing::position_source(4, 4);
  guarded_planes planes(4, 4);
  // Four source rows fill eight destination rows, four of them above the target. The skipped rows
  // must still advance the source: target row 0 reads source row 2, where restarting at the edge
  // would read row 0.
  blit(planes, source, {0, -4, 4, 4}, {0, 0, 4, 4}, render_options());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(planes.colour(x, y), testing::position_colour(x, (y + 4) / 2));
  EXPECT_TRUE(planes.guard_intact());
}

reference::planes mirrored(const reference::planes& m, bool flip_x, bool flip_y) {
  reference::planes r = m;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      r.colour[std::size_t(y) * m.width + x] =
          m.colour[std::size_t(flip_y ? m.height - 1 - y : y) * m.width + (flip_x ? m.width - 1 - x : x)];
  return r;
}

// Same-size mirrored blits go through the affine walk and give, in every
// mode, the same-size blit of the mirrored source.
TEST(AffineBlit, MirroredSameSizeBlitsEqualTheModelInEveryMode) {
  testing::random_pixels random(132);
  guarded_planes planes(20, 16);
  planes.randomise(random);
  reference::planes model = planes.model();
  for (int draw = 0; draw < 300; ++draw) {
    const int w = 1 + random.below(10), h = 1 + random.below(10);
    // Kind 0 clears the top byte of each pixel, kind 1 mixes 0xff000000 with pixels whose top byte
    // is zero, and kind 2 keeps the random colours as they are.
    const int kind = random.below(3);
    bitmap source(w, h);
    reference::planes source_model{w, h, std::vector<color>(std::size_t(w) * h), {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        color p = random.colour();
        if (kind == 0) p &= 0x00ffffff;
        if (kind == 1) p = random.below(2) ? 0xff000000 : p & 0x00ffffff;
        source_model.colour[std::size_t(y) * w + x] = source.row(y)[x] = p;
      }
    // The value runs from 1 to 3, for x, y or both, so at least one axis is always mirrored.
    const int flips = 1 + random.below(3);
    render_options options = oriented(flips & 1, flips & 2);
    options.blend_mode = static_cast<blend_mode>(random.below(8));
    options.alpha = random.alpha();
    options.set_transform(0, random.transform());
    options.set_transform(1, random.below(3) == 0 ? options.transform(0) : random.transform());
    const int dx = random.below(planes.width() - w + 1), dy = random.below(planes.height() - h + 1);
    ASSERT_EQ(blit_pipeline_for({dx, dy, dx + w, dy + h}, {0, 0, w, h}, options), blit_pipeline::affine);
    blit(planes, source, {dx, dy, dx + w, dy + h}, {0, 0, w, h}, options);
    // Neither side is reset between draws, so each draw blends over the results of the earlier
    // ones. After one mismatch the later comparisons would mean little, hence the ASSERT.
    reference::blit(model, mirrored(source_model, options.flip_x, options.flip_y), {dx, dy}, {0, 0, w, h}, options);
    ASSERT_TRUE(planes.matches(model)) << "draw " << draw;
  }
  EXPECT_TRUE(planes.guard_intact());
}

// Scaled, mirrored and turned blits onto a target smaller than the planes:
// the target keeps the pixels drawn without its limit, nothing else changes.
TEST(AffineBlit, AClipKeepsTheUnclippedPixelsInsideIt) {
  testing::random_pixels random(1320);
  const bitmap source = testing::position_source(7, 5);
  for (int draw = 0; draw < 200; ++draw) {
    guarded_planes initial(32, 24);
    initial.randomise(random);
    const int x0 = random.below(30), y0 = random.below(22);
    // The destination is at least one pixel in each direction and ends within the 32 x 24 planes:
    // with x0 at 29, x1 is 30 to 32.
    const rect<int> destination{x0, y0, x0 + 1 + random.below(32 - x0), y0 + 1 + random.below(24 - y0)};
    const render_options options = oriented(random.below(2), random.below(2), random.below(2));
    guarded_planes whole = initial;
    blit(whole, source, destination, {0, 0, 7, 5}, options);
    // Through the front, a window at the planes' origin is a smaller target.
    const vector2<int> window{random.below(33), random.below(25)};
    // Both draws start from the same random pixels, so a pixel outside the window that differs
    // from the initial planes is a stray write.
    guarded_planes windowed = initial;
    sw_blit(windowed.colour_plane(), windowed.light_plane(), windowed.stride(), window, source.data(), destination,
            {0, 0, 7, 5}, options);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool in_window = x < window.x && y < window.y;
        ASSERT_EQ(windowed.colour(x, y), (in_window ? whole : initial).colour(x, y))
            << "draw " << draw << " at " << x << ", " << y;
      }
    ASSERT_TRUE(windowed.guard_intact());
  }
}

TEST(AffineBlit, BlitsKeepToTheTargetAndTheSource) {
  const bitmap source = testing::position_source(4, 1);
  // Scaled blits repeat the nearest edge column where the source area leaves the source, while
  // same-size blits leave those pixels untouched. In the first case column 0 maps to -1.75 and
  // reads 0, and column 6 maps to 1.25 and reads 1.
  const struct {
    const char* name;
    rect<int> destination, source_area;
    std::vector<int> columns;  // read by destination columns 0 to 7; -1 untouched
  } cases[] = {
      {"scaled, source partly left", {0, 0, 8, 1}, {-2, 0, 2, 1}, {0, 0, 0, 0, 0, 0, 1, 1}},
      {"scaled, source partly right", {0, 0, 8, 1}, {2, 0, 6, 1}, {2, 2, 3, 3, 3, 3, 3, 3}},
      {"same size, source partly outside", {0, 0, 4, 1}, {-2, 0, 2, 1}, {-1, -1, 0, 1, -1, -1, -1, -1}},
      {"same size, target partly outside", {-2, 0, 2, 1}, {0, 0, 4, 1}, {2, 3, -1, -1, -1, -1, -1, -1}},
      {"scaled, target partly outside", {-4, 0, 4, 1}, {0, 0, 4, 1}, {2, 2, 3, 3, -1, -1, -1, -1}},
      {"beyond the target", {6, 0, 14, 3}, {0, 0, 4, 1}, {-1, -1, -1, -1, -1, -1, 0, 0}},
      {"far beyond", {-100000, -5, 100000, 5}, {0, 0, 4, 1}, {}},
  };
  for (const auto& c : cases) {
    guarded_planes planes(8, 1);
    blit(planes, source, c.destination, c.source_area, render_options());
    EXPECT_TRUE(planes.guard_intact()) << c.name;
    // The last case lists no columns, so it checks just that the guard survives a very large
    // destination.
    for (int x = 0; x < static_cast<int>(c.columns.size()); ++x)
      EXPECT_EQ(planes.colour(x, 0), c.columns[x] < 0 ? 0u : testing::position_colour(c.columns[x], 0))
          << c.name << " at " << x;
  }
}

}  // namespace
}  // namespace corvane::quorvellis
