/*
 * Checks two questions about a textured quad: whether it shows whole texels on whole pixels, and
 * how opaque the texels in a rectangle are. The first takes a quad in fixed point and gives the
 * texel rectangle, or nothing when the mapping does not fit. The second is answered from blocks
 * worked out once from the padded pixels, so a rectangle gets the answer of the blocks it touches.
 */
#include "quorvellis/texel_coverage.hpp"

#include <gtest/gtest.h>

#include "quorvellis/bitmap.hpp"

namespace corvane::quorvellis {
namespace {

// 1.0 with 16 fraction bits, so 0.25 becomes 16384.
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
  // Lowers only the top right corner by a pixel, so the top edge is no longer level.
  turned[1].y += one;
  // The two directions may have different whole factors: 64 pixels over 32 texels is 2, 16 over 16
  // is 1. A factor of 64 is the last one accepted. A mirrored quad still gives its rectangle in
  // ascending order.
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

TEST(TexelCoverage, EachBlockIsAsOpaqueAsItsLeastOpaqueTexel) {
  // 20 x 12, padded to 32 x 16; a keyed hole at (9, 3), a translucent texel
  // at (19, 11), whose padding repeats it, and a transparent texel with
  // colour (additive) at (3, 9).
  bitmap b(20, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) *b.pixel_ptr(x, y) = 0x00102030;
  *b.pixel_ptr(9, 3) = transparent_color;
  *b.pixel_ptr(19, 11) = 0x80101010;
  *b.pixel_ptr(3, 9) = 0xff101010;
  // Built after the last write to the bitmap, from the padded pixels, so the repeated edge texels
  // count as well.
  const texel_blocks blocks(padded_texture_pixels(b));
  using enum texel_cover;
  struct block_case {
    rect<int> texels;
    texel_cover cover;
  };
  // Answers go by 8 x 8 blocks: columns 0 to 8 touch the second block, so its hole at column 9
  // makes them keyed although it lies outside. In the same way texel (16, 8) is mixed because of
  // (19, 11). Where keyed and mixed blocks meet, mixed wins.
  for (const block_case& c : {block_case{{0, 0, 8, 8}, opaque},
                              {{0, 0, 9, 8}, keyed},
                              {{8, 0, 16, 8}, keyed},
                              {{0, 8, 8, 16}, mixed},
                              {{8, 8, 16, 16}, opaque},
                              {{0, 0, 16, 16}, mixed},
                              {{16, 0, 24, 8}, opaque},
                              {{16, 8, 17, 9}, mixed},
                              {{24, 0, 32, 8}, opaque},
                              {{24, 12, 32, 16}, mixed},
                              // Clamped as the sampler clamps.
                              {{-5, -5, 3, 3}, opaque},
                              {{30, 0, 40, 4}, opaque},
                              {{30, 14, 40, 20}, mixed}}) {
    EXPECT_EQ(blocks.cover(c.texels), c.cover)
        << c.texels.x0 << ", " << c.texels.y0 << " - " << c.texels.x1 << ", " << c.texels.y1;
  }
  // A bitmap of no size is uploaded as one transparent texel.
  EXPECT_EQ(texel_blocks(padded_texture_pixels(bitmap(0, 0))).cover({0, 0, 1, 1}), keyed);
}

TEST(TexelCoverage, AWholeTextureAnswersForEveryPart) {
  bitmap opaque_picture(40, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) *opaque_picture.pixel_ptr(x, y) = 0x00405060;
  // The rectangle reaches past the picture on all sides and must be cut to it first.
  EXPECT_EQ(texel_blocks(padded_texture_pixels(opaque_picture)).cover({-100, -100, 100, 100}), texel_cover::opaque);
  *opaque_picture.pixel_ptr(39, 23) = transparent_color;
  const texel_blocks keyed_corner(padded_texture_pixels(opaque_picture));
  EXPECT_EQ(keyed_corner.cover({0, 0, 8, 8}), texel_cover::opaque);
  // The hole in the last texel, repeated by the padding, spoils the answer for the whole but not
  // for the first block.
  EXPECT_EQ(keyed_corner.cover({0, 0, 64, 32}), texel_cover::keyed);
}

}  // namespace
}  // namespace corvane::quorvellis
