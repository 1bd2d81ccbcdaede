/*
 * Anchors the per-pixel reference model to values worked by hand, then uses it to judge the
 * library's loops. The golden tests come first in reasoning: if they fail, the comparisons below
 * prove little. Each loop test fills destination, light and sources with seeded random pixels,
 * computes the expected plane with the model, runs one table entry and compares the entire plane.
 * Rectangles, solid colours and scaled texture spans are covered, followed by the exact sampling
 * positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixel_reference.hpp"
#include "quorvellis/pixel_spans.hpp"
#include "quorvellis/rect_pipeline.hpp"
#include "random_pixels.hpp"

namespace corvane::quorvellis {
namespace {

using testing::random_pixels;

struct golden_case {
  const char* name;
  pixel_op op;
  // Passed to the model in this order, as destination, light, unlit source and lit source.
  color d, L, u, l, expected;
};

// Worked by hand from the formulas with q(n) = floor(n / 255).
const golden_case golden_cases[] = {
    {"blend half over opaque white", pixel_op::blend, 0x00ffffff, 0, 0x80404040, 0, 0x00c0c0c0},
    {"blend half over transparent", pixel_op::blend, 0xff000000, 0, 0x80404040, 0, 0x80404040},
    {"blend nearly clear black", pixel_op::blend, 0x00646464, 0, 0x82000000, 0, 0x00323232},
    {"blend transparent keeps", pixel_op::blend, 0x12345678, 0, 0xff000000, 0, 0x12345678},
    {"blend opaque replaces", pixel_op::blend, 0x80402010, 0, 0x00010203, 0, 0x00010203},
    {"add saturates", pixel_op::add, 0x00a0a0a0, 0, 0x00808080, 0, 0x00ffffff},
    {"add transparent onto transparent", pixel_op::add, 0xff000000, 0, 0xff000000, 0, 0x00000000},
    {"subtract", pixel_op::subtract, 0x80405060, 0, 0x00102030, 0, 0x00303030},
    {"subtract white", pixel_op::subtract, 0x7f123456, 0, 0x00ffffff, 0, 0x00000000},
    {"light_max", pixel_op::light_max, 0x80302010, 0, 0x00102030, 0, 0x00302030},
    {"copy_pair half light", pixel_op::copy_pair, 0x12345678, 0x00808080, 0, 0x00ffffff, 0x00808080},
    {"copy_pair per-channel light", pixel_op::copy_pair, 0, 0x00ff0000, 0x00102030, 0x00f0e0d0, 0x00f02030},
    {"copy_pair no light", pixel_op::copy_pair, 0, 0, 0x80102030, 0x00ffffff, 0x80102030},
    {"copy_pair white light", pixel_op::copy_pair, 0, 0x00ffffff, 0x00102030, 0x80203040, 0x80203040},
    {"blend_pair mixed", pixel_op::blend_pair, 0x00ffffff, 0x00404040, 0x80402010, 0x807f7f7f, 0x00cfb7ab},
    {"add_lit no light clears T only", pixel_op::add_lit, 0x80102030, 0, 0, 0x00ffffff, 0x00102030},
    {"copy_lit no light is black", pixel_op::copy_lit, 0x80102030, 0, 0, 0x00ffffff, 0x00000000},
    {"light_copy", pixel_op::light_copy, 0, 0, 0x80404040, 0, 0x00404040},
};

TEST(PixelReference, GoldenValues) {
  for (const golden_case& c : golden_cases)
    EXPECT_EQ(reference::pixel(c.op, c.d, c.L, c.u, c.l), c.expected) << c.name;
}

TEST(PixelReference, FillColourAndTransformedPixel) {
  // White at alpha 128: channels 128, transparency 127, blended over 100.
  const color white_half = reference::solid_colour(color_transform(), 128);
  // 255 - 128 = 127 is the 0x7f in the top byte.
  EXPECT_EQ(white_half, 0x7f808080u);
  // Each channel is floor(100 * 127 / 255) + 128 = 49 + 128 = 177, or 0xb1.
  EXPECT_EQ(reference::pixel(pixel_op::blend, 0x00646464, 0, white_half, 0), 0x00b1b1b1u);
  // Alpha 200 leaves a transparency of 55, or 0x37. The first channel, 200, is scaled by 128 / 255
  // and by 200 / 255 and comes to 78, or 0x4e.
  EXPECT_EQ(reference::transformed(0x00c86432, color_transform(0x00808080, 0, 0), 200), 0x374e2713u);
}

// Runs every operation over the same destination, light and sources in the
// library and in the model.
struct run_fixture {
  explicit run_fixture(std::uint32_t seed) : random(seed) {}

  // Light planes have their own generator, also used for the destination of operations that write
  // light.
  void fill(std::vector<color>& v, std::size_t n, bool light) {
    v.resize(n);
    for (color& p : v) p = light ? random.light() : random.colour();
  }

  random_pixels random;
};

constexpr int max_run = 67;

TEST(PixelRuns, RectangleLoopsEqualTheModel) {
  run_fixture f(1);
  // Five more than the longest run, while the start offset is at most 3, so each row keeps pixels
  // that the loop must leave alone.
  constexpr int stride = max_run + 5;
  for (std::size_t k = 0; k < pixel_op_count; ++k) {
    const auto op = static_cast<pixel_op>(k);
    // Width 0 is included: the loop must then write nothing. Going through each width up to the
    // limit also reaches every tail length of a block loop.
    for (int width = 0; width <= max_run; ++width) {
      const int height = 1 + f.random.below(3);
      const int start = f.random.below(4);
      std::vector<color> dst, light, unlit, lit;
      f.fill(dst, stride * height, writes_light_plane(op));
      f.fill(light, stride * height, true);
      f.fill(unlit, stride * height, false);
      f.fill(lit, stride * height, false);
      // Starts as a copy of the destination, so pixels outside the rectangle are expected to stay
      // unchanged.
      std::vector<color> expected = dst;
      for (int y = 0; y < height; ++y)
        for (int x = start; x < start + width; ++x) {
          const std::size_t i = std::size_t(y) * stride + x;
          expected[i] = reference::pixel(op, dst[i], light[i], unlit[i], lit[i]);
        }
      // The first stride belongs to destination and light, the second to the two sources. All
      // pointers are moved by the same start, so the model can use one index for the four planes.
      rect_op[k](dst.data() + start, light.data() + start, stride, unlit.data() + start, lit.data() + start, stride,
                 width, height);
      ASSERT_EQ(dst, expected) << "operation " << k << ", width " << width;
    }
  }
}

TEST(PixelRuns, SolidLoopsAndSpansEqualTheModel) {
  run_fixture f(2);
  for (std::size_t k = 0; k < pixel_op_count; ++k) {
    const auto op = static_cast<pixel_op>(k);
    for (int count = 0; count <= max_run; ++count) {
      const int start = f.random.below(4);
      const color unlit = f.random.colour();
      // About one run in four uses the same colour twice, since two independent random colours
      // would hardly ever be equal.
      const color lit = f.random.below(4) == 0 ? unlit : f.random.colour();
      std::vector<color> dst, light;
      f.fill(dst, max_run + 4, writes_light_plane(op));
      f.fill(light, max_run + 4, true);
      std::vector<color> expected = dst;
      for (int x = start; x < start + count; ++x) expected[x] = reference::pixel(op, dst[x], light[x], unlit, lit);

      // The span writes to a copy because the solid loop below needs the untouched destination.
      std::vector<color> by_span = dst;
      solid_span_op[k](by_span.data() + start, light.data() + start, unlit, lit, count);
      ASSERT_EQ(by_span, expected) << "solid span " << k << ", count " << count;
      // With a height of 1 there is no second row to step to, so a stride of 0 is enough.
      solid_rect_op[k](dst.data() + start, light.data() + start, 0, unlit, lit, count, 1);
      ASSERT_EQ(dst, expected) << "solid loop " << k << ", count " << count;
    }
  }
}

TEST(PixelRuns, TexturedSpansEqualTheModel) {
  run_fixture f(3);
  constexpr int source_size = 40;
  for (std::size_t k = 0; k < pixel_op_count; ++k) {
    const auto op = static_cast<pixel_op>(k);
    std::vector<color> unlit, lit;
    f.fill(unlit, source_size * source_size, false);
    f.fill(lit, source_size * source_size, false);
    for (int count = 0; count <= max_run; ++count) {
      // Steps that keep every sample inside the source: consecutive pixels,
      // scaled, reversed, diagonal and standing still.
      const std::int32_t steps[][2] = {{0x10000, 0}, {0x8000, 0}, {-0x9000, 0x4000}, {0x3000, -0x2800}, {0, 0}};
      const auto& [du, dv] = steps[f.random.below(5)];
      // Starts in the pixel at the middle of the source, column 20, with a random fraction below
      // it, so that steps can go either way.
      const std::int32_t u = (source_size / 2) << 16 | f.random.below(0x10000);
      const std::int32_t v = (source_size / 2) << 16 | f.random.below(0x10000);
      const auto index_at = [&](int i) {
        // The first sample lies half a step in, and each later one a full step further. The shift
        // keeps the sign of a negative step.
        const std::int32_t su = u + (du >> 1) + i * du, sv = v + (dv >> 1) + i * dv;
        return std::size_t((sv >> 16) * source_size + (su >> 16));
      };
      // Runs whose first or last index leaves the source are skipped. A negative index becomes a
      // huge unsigned value, so one comparison catches both ends. The count is tested first
      // because an empty run has no last sample.
      if (count > 0 && (index_at(count - 1) >= unlit.size() || index_at(0) >= unlit.size())) continue;
      const int start = f.random.below(4);
      std::vector<color> dst, light;
      f.fill(dst, max_run + 4, writes_light_plane(op));
      f.fill(light, max_run + 4, true);
      std::vector<color> expected = dst;
      for (int i = 0; i < count; ++i) {
        const int x = start + i;
        expected[x] = reference::pixel(op, dst[x], light[x], unlit[index_at(i)], lit[index_at(i)]);
      }
      // The source pointers are passed unshifted, because u and v choose the position; only
      // destination and light move with the start.
      span_op[k](dst.data() + start, light.data() + start, unlit.data(), lit.data(), source_size, u, v, du, dv,
                 count);
      ASSERT_EQ(dst, expected) << "span " << k << ", count " << count << ", du " << du << ", dv " << dv;
    }
  }
}

// Each source pixel holds its own column number, so the returned values are the columns that were
// sampled.
std::vector<color> sampled_columns(std::int32_t u, std::int32_t du, int count) {
  std::vector<color> source(8);
  for (std::size_t x = 0; x < source.size(); ++x) source[x] = static_cast<color>(x);
  // The filler is no valid column, so a pixel that was never written stands out.
  std::vector<color> dst(static_cast<std::size_t>(count), 0xdeadbeef);
  // Light and lit source are null, so this operation must work from the unlit source alone. With v
  // and its step at 0, a single row is enough.
  span_op[0](dst.data(), nullptr, source.data(), nullptr, 8, u, 0, du, 0, count);
  return dst;
}

TEST(PixelRuns, SpansSampleAtTheCentreOfEachStep) {
  // With a step of half a pixel the samples lie at 0x4000, 0xc000 and 0x14000, which are columns
  // 0, 0 and 1.
  EXPECT_EQ(sampled_columns(0, 0x8000, 6), (std::vector<color>{0, 0, 1, 1, 2, 2}));
  // Backwards from 0x50000, the first sample is at 0x48000, which is column 4. Without the half
  // step it would be column 5.
  EXPECT_EQ(sampled_columns(0x50000, -0x10000, 5), (std::vector<color>{4, 3, 2, 1, 0}));
  EXPECT_EQ(sampled_columns(0, 0x10000, 0), std::vector<color>{});
}

// The tables must hold the same function pointers, not just functions with equal results. The two
// operations differ only in the plane that the caller passes as destination.
TEST(PixelRuns, LightSubtractIsTheSubtractRoutine) {
  const std::size_t light_subtract = static_cast<std::size_t>(pixel_op::light_subtract);
  const std::size_t subtract = static_cast<std::size_t>(pixel_op::subtract);
  EXPECT_EQ(span_op[light_subtract], span_op[subtract]);
  EXPECT_EQ(solid_span_op[light_subtract], solid_span_op[subtract]);
  EXPECT_EQ(rect_op[light_subtract], rect_op[subtract]);
  EXPECT_EQ(solid_rect_op[light_subtract], solid_rect_op[subtract]);
}

}  // namespace
}  // namespace corvane::quorvellis
