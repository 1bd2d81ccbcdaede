/*
 * Checks the colour matrix, whose three rows each hold three weights and an added amount as bytes,
 * with a weight of 255 meaning one. Builder tests read the rows back, apply tests send single
 * colours through, and compose tests compare one combined matrix with two applied in turn. Results
 * are compared to the last bit, because divisions truncate and sums saturate, so both rounding and
 * order show. The remaining tests cover the text form and emptiness of rectangles and the
 * copy-on-write colour table.
 */
#include "quorvellis/color_transform.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

#include <boost/functional/hash.hpp>

#include "quorvellis/color_table.hpp"
#include "quorvellis/geometry.hpp"

namespace corvane::quorvellis {
namespace {

using row = std::array<int, 4>;

// Row r makes one output channel, red, green or blue: the weights of the red, green and blue
// input, then the added amount.
row row_of(const color_transform& t, int r) { return {t.weight(r, 0), t.weight(r, 1), t.weight(r, 2), t.added(r)}; }

TEST(ColorTransformBuilder, GreyWeightsAreTruncatedShares) {
  // The shares are 0.3, 0.6 and 0.1, so 128 gives 38.4, 76.8 and 12.8, cut to 38, 76 and 12. The
  // rows are equal because the grey colour has the same value in each channel.
  const color_transform half_grey(0, 0x00808080, 0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row_of(half_grey, r), (row{38, 76, 12, 0})) << "row " << r;

  const color_transform full_grey(0, 0x00ffffff, 0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row_of(full_grey, r), (row{76, 153, 25, 0})) << "row " << r;
}

TEST(ColorTransformBuilder, MultiplySitsOnTheDiagonalAndAddInTheLastColumn) {
  const color_transform t(0x00102030, 0, 0xff405060);  // transparency bytes are ignored
  EXPECT_EQ(row_of(t, 0), (row{0x10, 0, 0, 0x40}));
  EXPECT_EQ(row_of(t, 1), (row{0, 0x20, 0, 0x50}));
  EXPECT_EQ(row_of(t, 2), (row{0, 0, 0x30, 0x60}));
  EXPECT_EQ(color_transform(0x00ffffff, 0, 0), color_transform());
}

TEST(ColorTransformBuilder, WeightsSaturateInsteadOfWrapping) {
  // Multiply 255 plus a grey share of 76 would be 331 in red's own weight.
  const color_transform t(0x00ffffff, 0x00ffffff, 0);
  EXPECT_EQ(row_of(t, 0), (row{255, 153, 25, 0}));
  // Green's own weight would be 255 + 153 = 408 and blue's 255 + 25 = 280. Only the diagonal is
  // capped; the other weights keep the plain grey share.
  EXPECT_EQ(row_of(t, 1), (row{76, 255, 25, 0}));
  EXPECT_EQ(row_of(t, 2), (row{76, 153, 255, 0}));
}

TEST(ColorTransformApply, Cases) {
  struct apply_case {
    color_transform transform;
    color input;
    color expected;
  };
  // The transparency byte comes out as it went in, for each case. For full red through full grey,
  // 255 * 76 / 255 = 76, which is 0x4c in each channel.
  const apply_case cases[] = {
      {color_transform(), 0xff000000, 0xff000000},
      {color_transform(), 0x7f102030, 0x7f102030},
      {color_transform(0, 0, 0x00ff0000), 0x00ffffff, 0x00ff0000},
      // The added amount is not scaled by the opacity.
      {color_transform(0, 0, 0x00ff0000), 0xff000000, 0xffff0000},
      {color_transform(0, 0x00ffffff, 0), 0x00ff0000, 0x004c4c4c},
      // Red's row sums to 510: it saturates rather than carrying into the
      // transparency byte.
      {color_transform(0x00ffffff, 0, 0x00ff0000), 0x00ff0000, 0x00ff0000},
      {color_transform(0x00ffffff, 0x00ffffff, 0), 0x00ffffff, 0x00ffffff},
  };
  for (const apply_case& c : cases)
    EXPECT_EQ(c.transform.apply(c.input), c.expected) << std::hex << "input 0x" << c.input;
}

TEST(ColorTransformApply, IdentityKeepsEveryColour) {
  // The fixed seed repeats the same colours on each run, and the random top byte covers
  // transparency as well.
  std::mt19937 random(7);
  const color_transform identity;
  for (int i = 0; i < 10000; ++i) {
    const color c = random();
    ASSERT_EQ(identity.apply(c), c) << std::hex << c;
  }
}

// Fills the bytes directly instead of going through the builder, so it also reaches matrices the
// builder would not produce.
color_transform random_transform(std::mt19937& random) {
  color_transform t;
  for (std::uint8_t& byte : t.bytes) byte = static_cast<std::uint8_t>(random());
  return t;
}

TEST(ColorTransformCompose, IdentityIsNeutralOnBothSides) {
  std::mt19937 random(11);
  const color_transform identity;
  for (int i = 0; i < 2000; ++i) {
    const color_transform t = random_transform(random);
    // Equality can be exact despite the truncating division, since 255 * w / 255 is w again.
    ASSERT_EQ(color_transform::compose(identity, t), t);
    ASSERT_EQ(color_transform::compose(t, identity), t);
  }
}

TEST(ColorTransformCompose, AppliesFirstThenSecond) {
  // Grey first, then tint red: a grey level tinted red; the other order
  // greys the red away. The composition matches applying the two in turn
  // while nothing truncates twice.
  const color_transform grey(0, 0x00ffffff, 0);
  const color_transform red_only(0x00ff0000, 0, 0);
  const color_transform grey_then_red = color_transform::compose(grey, red_only);
  // White turns into grey 76 + 153 + 25 = 254, or 0xfe, before the tint keeps only red.
  EXPECT_EQ(grey_then_red.apply(0x00ffffff), 0x00fe0000);
  EXPECT_EQ(grey_then_red.apply(0x00ffffff), red_only.apply(grey.apply(0x00ffffff)));
  // Here only red is left when the grey is taken, so each channel gets 76, or 0x4c.
  EXPECT_EQ(color_transform::compose(red_only, grey).apply(0x00ffffff), 0x004c4c4c);

  color_transform appended = grey;
  // The appended transform acts after what is already there, as the second argument of compose
  // does.
  appended.append(red_only);
  EXPECT_EQ(appended, grey_then_red);
}

TEST(ColorTransformCompose, AddedAmountsPassThroughTheSecondTransform) {
  const color_transform add_red(0x00ffffff, 0, 0x00800000);
  const color_transform halve(0x00808080, 0, 0x00000010);
  const color_transform t = color_transform::compose(add_red, halve);
  // 128 * 128 / 255 = 64, plus the second transform's own 0x10 in blue.
  EXPECT_EQ(row_of(t, 0), (row{128, 0, 0, 64}));
  // The first transform adds nothing to blue, so only the second one's 0x10 remains; the weight is
  // 255 * 128 / 255 = 128.
  EXPECT_EQ(row_of(t, 2), (row{0, 0, 128, 0x10}));
}

TEST(ColorTransformCompose, BytesSaturate) {
  const color_transform heavy(0x00ffffff, 0x00ffffff, 0x00ffffff);
  // Red from green is capped as well: 153 + 153 + 15 = 321.
  const color_transform t = color_transform::compose(heavy, heavy);
  // Red from red: (255 * 255 + 153 * 76 + 25 * 76) / 255 = 308; the added
  // amount 433 + 255. Blue from red stays within range: 25 + 15 + 25.
  EXPECT_EQ(row_of(t, 0), (row{255, 255, 65, 255}));
}

TEST(ColorTransformHash, CombinesTheTwelveBytesInOrderFromSeedZero) {
  std::mt19937 random(3);
  const color_transform t = random_transform(random);
  std::size_t seed = 0;
  for (std::uint8_t byte : t.bytes) boost::hash_combine(seed, byte);
  EXPECT_EQ(hash_value(t), seed);
  // boost::hash finds hash_value by argument-dependent lookup, so both must give the same result
  // for use as a key in Boost's hashed containers.
  EXPECT_EQ(boost::hash<color_transform>()(t), seed);
}

TEST(GeometryText, Forms) {
  std::ostringstream out;
  out << rect<int>{3, 0, 3, 1} << ' ' << vector2<int>{-1, 7} << ' ' << rect<int>{0, 0, 640, 480};
  EXPECT_EQ(out.str(), "(3:3, 0:1) (-1, 7) (0:640, 0:480)");
}

TEST(GeometryRect, EmptyWhenEitherSideIsNotPositive) {
  EXPECT_TRUE((rect<int>{3, 0, 3, 1}.empty()));
  // Here the height is 2 - 5 = -3. Negative coordinates alone do not make a rectangle empty, as
  // the next case of 1 by 1 shows.
  EXPECT_TRUE((rect<int>{0, 5, 4, 2}.empty()));
  EXPECT_FALSE((rect<int>{-2, -2, -1, -1}.empty()));
  EXPECT_TRUE((rect<float>{0.f, 0.f, 0.5f, 0.f}.empty()));
}

TEST(ColorTable, DefaultIsTheGreyRamp) {
  const color_table table;
  EXPECT_EQ(table[0], 0x00000000u);
  EXPECT_EQ(table[1], 0x00010101u);
  EXPECT_EQ(table[255], 0x00ffffffu);
}

TEST(ColorTable, WritesCopyOnlyTheWrittenHandle) {
  std::uint32_t entries[256] = {};
  entries[5] = 0x00abcdef;
  color_table original(entries);
  color_table copy = original;
  // at() gives write access and so detaches first, while reading through [] leaves the table
  // shared.
  copy.at(5) = 1;
  EXPECT_EQ(original[5], 0x00abcdefu);
  EXPECT_EQ(copy[5], 1u);

  // A handle that is no longer shared writes in place.
  color_table alone(entries);
  const std::uint32_t* before = &alone.at(0);
  EXPECT_EQ(&alone.at(0), before);

  color_table assigned;
  assigned = original;
  // Replacing one handle drops only its own hold on the table; the other still reads the old
  // entry, and this one is back to the grey ramp.
  original = color_table();
  EXPECT_EQ(assigned[5], 0x00abcdefu);
  EXPECT_EQ(original[5], 0x00050505u);
}

}  // namespace
}  // namespace corvane::quorvellis
