#include "quorvellis/texel_coverage.hpp"

#include <gtest/gtest.h>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

constexpr std::int32_t one = 1 << 16;

// Corners top-left, top-right, bottom-right, bottom-left of an upright quad.
quad_vertices upright(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1) {
  const auto f = [](double n) { return std::int32_t(n * one); };
  return {{{f(x0), f(y0), f(u0), f(v0)}, {f(x1), f(y0), f(u1), f(v0)}, {f(x1), f(y1), f(u1), f(v1)},
           {f(x0), f(y1), f(u0), f(v1)}}};
}

TEST(TexelCoverage, WholeTexelsOnWholePixels) {
  struct texel_case {
    const char* what;
    quad_vertices v;
    std::optional<rect<int>> texels;
  };
  quad_vertices turned = upright(0, 0, 32, 32, 0, 0, 32, 32);
  turned[1].y += one;
  for (const texel_case& c : {
           texel_case{"one to one", upright(-13, -23, 19, 9, 32, 64, 64, 96), rect<int>{32, 64, 64, 96}},
           {"magnified twice and once", upright(0, 0, 64, 16, 8, 0, 40, 16), rect<int>{8, 0, 40, 16}},
           {"mirrored", upright(0, 0, 16, 16, 16, 16, 0, 0), rect<int>{0, 0, 16, 16}},
           {"one texel 64 times", upright(0, 0, 64, 64, 3, 4, 4, 5), rect<int>{3, 4, 4, 5}},
           {"one texel 65 times", upright(0, 0, 65, 65, 3, 4, 4, 5), std::nullopt},
           {"magnified by a fraction", upright(0, 0, 48, 48, 0, 0, 32, 32), std::nullopt},
           {"minified", upright(0, 0, 16, 16, 0, 0, 32, 32), std::nullopt},
           {"a quarter texel off", upright(10, 10, 18, 18, 0.25, 0.25, 8.25, 8.25), std::nullopt},
           {"between pixels", upright(0.5, 0, 32.5, 32, 0, 0, 32, 32), std::nullopt},
           {"no texels", upright(0, 0, 4, 4, 2, 2, 2, 2), std::nullopt},
           {"turned", turned, std::nullopt},
           {"empty", upright(5, 5, 5, 9, 0, 0, 0, 4), std::nullopt},
       }) {
    EXPECT_EQ(whole_texels(c.v), c.texels) << c.what;
  }
}

TEST(TexelCoverage, OpaqueBlocksHoldOnlyOpaqueTexels) {
  // 20 x 12, padded to 32 x 16; one transparent texel at (9, 3) and a
  // translucent one at (19, 11), whose padding repeats it.
  bitmap b(20, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) *b.pixel_ptr(x, y) = 0x00102030;
  *b.pixel_ptr(9, 3) = transparent_color;
  *b.pixel_ptr(19, 11) = 0x80101010;
  const opaque_blocks blocks(padded_texture_pixels(b));
  struct block_case {
    rect<int> texels;
    bool opaque;
  };
  for (const block_case& c : {block_case{{0, 0, 8, 8}, true},
                              {{0, 0, 9, 8}, false},
                              {{0, 8, 16, 16}, true},
                              {{16, 0, 24, 8}, true},
                              {{16, 8, 17, 9}, false},
                              {{24, 0, 32, 8}, true},
                              {{24, 12, 32, 16}, false},
                              // Clamped as the sampler clamps.
                              {{-5, -5, 3, 3}, true},
                              {{30, 0, 40, 4}, true},
                              {{30, 14, 40, 20}, false}}) {
    EXPECT_EQ(blocks.covers(c.texels), c.opaque)
        << c.texels.x0 << ", " << c.texels.y0 << " - " << c.texels.x1 << ", " << c.texels.y1;
  }
  EXPECT_FALSE(opaque_blocks(padded_texture_pixels(bitmap(0, 0))).covers({0, 0, 1, 1}));
}

}  // namespace
}  // namespace corvane::quorvellis
