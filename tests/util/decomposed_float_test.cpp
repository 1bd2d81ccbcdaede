/*
 * Tests decomposed_float, which splits a number into class, sign, exponent and a 64-bit fraction,
 * and rebuilds it as a host value or as IEEE bits. For finite nonzero values the leading 1 is
 * implied, so the value is (1 + fraction / 2^64) * 2^exponent, for subnormals too. Rebuilding as
 * bits truncates, while to_double rounds as a conversion from long double does. Edge values are
 * written out by hand, and random or exhaustive loops compare the different routes with each
 * other.
 */
#include "util/decomposed_float.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace corvane {
namespace {

constexpr std::uint64_t bit63 = std::uint64_t{1} << 63;

// The label names the table row, since all failures are reported from these same lines.
void expect_fields(const decomposed_float& d, int fp_class, bool sign, int exponent, std::uint64_t fraction,
                   const char* label) {
  EXPECT_EQ(d.fp_class, fp_class) << label;
  EXPECT_EQ(d.sign, sign) << label;
  EXPECT_EQ(d.exponent, exponent) << label;
  EXPECT_EQ(d.fraction, fraction) << label;
}

TEST(DecomposedFloat, DecomposesDoubles) {
  struct Case {
    const char* label;
    double value;
    int fp_class;
    bool sign;
    int exponent;
    std::uint64_t fraction;
  };
  // 3.0 is 1.5 * 2^1 and 0.75 is 1.5 * 2^-1, so both have only the top fraction bit set. The
  // largest double has 52 ones, which fill the top of the 64 bits and leave 12 zeros. A subnormal
  // is normalised and reported as FP_NORMAL. Zero, infinity and NaN have exponent and fraction 0
  // and keep their sign.
  const Case cases[] = {
      {"1.0", 1.0, FP_NORMAL, false, 0, 0},
      {"3.0", 3.0, FP_NORMAL, false, 1, bit63},
      {"0.75", 0.75, FP_NORMAL, false, -1, bit63},
      {"-0.0", -0.0, FP_ZERO, true, 0, 0},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), FP_NORMAL, false, -1074, 0},
      {"largest", std::numeric_limits<double>::max(), FP_NORMAL, false, 1023, ~std::uint64_t{0} << 12},
      {"-inf", -std::numeric_limits<double>::infinity(), FP_INFINITE, true, 0, 0},
      {"-nan", -std::numeric_limits<double>::quiet_NaN(), FP_NAN, true, 0, 0},
  };
  for (const Case& c : cases)
    expect_fields(decomposed_float(c.value), c.fp_class, c.sign, c.exponent, c.fraction, c.label);
}

TEST(DecomposedFloat, BinaryPatterns) {
  EXPECT_EQ(decomposed_float(std::numeric_limits<double>::denorm_min()).to_ieee_double_bits(), 0x1u);

  const decomposed_float largest_subnormal = decomposed_float::from_ieee_double_bits(0x000FFFFFFFFFFFFF);
  // Of the 52 ones the first becomes the implied 1, which leaves 51 at the top and 13 zeros below,
  // with exponent -1023.
  expect_fields(largest_subnormal, FP_NORMAL, false, -1023, ~std::uint64_t{0} << 13, "largest subnormal");
  EXPECT_EQ(largest_subnormal.to_ieee_double_bits(), 0x000FFFFFFFFFFFFFu);

  // The smallest subnormal's leading 1 is shifted right out of the fraction.
  expect_fields(decomposed_float::from_ieee_double_bits(0x1), FP_NORMAL, false, -1074, 0, "smallest double");
  expect_fields(decomposed_float::from_ieee_float_bits(0x1), FP_NORMAL, false, -149, 0, "smallest float");

  // Too large for a float gives infinity and too small gives zero, both with the sign kept.
  EXPECT_EQ(decomposed_float(1e300).to_ieee_float_bits(), 0x7F800000u);
  EXPECT_EQ(decomposed_float(-1e300).to_ieee_float_bits(), 0xFF800000u);
  EXPECT_EQ(decomposed_float(1e-50).to_ieee_float_bits(), 0u);
  EXPECT_EQ(decomposed_float(-1e-50).to_ieee_float_bits(), 0x80000000u);
  EXPECT_EQ(decomposed_float(false, 1024, 0).to_ieee_double_bits(), 0x7FF0000000000000u);
  EXPECT_EQ(decomposed_float(true, -2000000000, 0).to_ieee_double_bits(), bit63);
  // 2^-1075 is half of the smallest subnormal and is cut to zero.
  EXPECT_EQ(decomposed_float(false, -1075, 0).to_ieee_double_bits(), 0u);
  // The pattern truncates: bits below the mantissa are dropped, not rounded.
  EXPECT_EQ(decomposed_float(false, 0, ~std::uint64_t{0}).to_ieee_double_bits(), 0x3FFFFFFFFFFFFFFFu);
  // The added part is just under 2^-23, one step of a float at 1.0. Rounding would give
  // 0x3F800001, but truncation leaves 1.0.
  EXPECT_EQ(ieee_float_bits_from_double(1.0 + 0x1.fffffep-24), 0x3F800000u);

  EXPECT_EQ(ieee_bits_from_double(-std::numeric_limits<double>::quiet_NaN()), 0xFFF8000000000000u);
  EXPECT_EQ(ieee_float_bits_from_double(std::numeric_limits<double>::quiet_NaN()), 0x7FC00000u);
  EXPECT_EQ(ieee_bits_from_double(-0.0), bit63);
}

TEST(DecomposedFloat, NaNsRebuild) {
  decomposed_float quiet;
  quiet.fp_class = FP_NAN;
  quiet.fraction = bit63;
  EXPECT_TRUE(std::isnan(quiet.to_long_double()));
  // The class alone makes it a NaN; a zero fraction must not turn it into infinity, whose bit
  // pattern has an empty mantissa.
  quiet.fraction = 0;
  EXPECT_TRUE(std::isnan(quiet.to_long_double()));
  for (std::uint64_t pattern : {0x7FF0000000000001u, 0xFFF8000000000000u, 0x7FFFFFFFFFFFFFFFu})
    EXPECT_TRUE(std::isnan(long_double_from_ieee_bits(pattern))) << pattern;
  EXPECT_TRUE(std::isnan(long_double_from_ieee_float_bits(0x7F800001u)));
}

// Every pattern but a NaN survives decomposition and rebuilding exactly, by
// way of both the bit patterns and the host's value.
TEST(DecomposedFloat, RandomPatternsRoundTrip) {
  // A fixed seed repeats the same patterns on every run, so a reported one can be reproduced.
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    const double value = std::bit_cast<double>(bits);
    // NaNs are left out because their payload is not kept, so their bits need not come back.
    if (std::isnan(value)) continue;
    const decomposed_float from_bits = decomposed_float::from_ieee_double_bits(bits);
    const decomposed_float from_value(value);
    ASSERT_EQ(from_bits.to_ieee_double_bits(), bits) << std::hex << bits;
    ASSERT_EQ(from_value.to_ieee_double_bits(), bits) << std::hex << bits;
    ASSERT_EQ(from_value.exponent, from_bits.exponent) << std::hex << bits;
    ASSERT_EQ(from_value.fraction, from_bits.fraction) << std::hex << bits;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(long_double_from_ieee_bits(bits))), bits)
        << std::hex << bits;

    // Shifts of 0 to 32 take the float pattern from different parts of the 64 random bits.
    const auto float_bits = static_cast<std::uint32_t>(bits >> (i % 33));
    const float float_value = std::bit_cast<float>(float_bits);
    if (std::isnan(float_value)) continue;
    ASSERT_EQ(decomposed_float::from_ieee_float_bits(float_bits).to_ieee_float_bits(), float_bits)
        << std::hex << float_bits;
    ASSERT_EQ(ieee_float_bits_from_double(float_value), float_bits) << std::hex << float_bits;
    // Compares values, so it would not tell -0.0 from 0.0; the bit comparisons above do that.
    ASSERT_EQ(static_cast<float>(long_double_from_ieee_float_bits(float_bits)), float_value) << std::hex << float_bits;
  }
}

TEST(DecomposedFloat, SubnormalsRoundTrip) {
  // Every position of a lone mantissa bit, where random patterns rarely go.
  for (int bit = 0; bit < 52; ++bit) {
    const std::uint64_t bits = std::uint64_t{1} << bit;
    EXPECT_EQ(decomposed_float::from_ieee_double_bits(bits).to_ieee_double_bits(), bits) << bit;
    EXPECT_EQ(ieee_bits_from_double(std::bit_cast<double>(bits)), bits) << bit;
  }
  for (int bit = 0; bit < 23; ++bit) {
    const std::uint32_t bits = std::uint32_t{1} << bit;
    EXPECT_EQ(decomposed_float::from_ieee_float_bits(bits).to_ieee_float_bits(), bits) << bit;
    // A subnormal float widens to a normal double, so this checks that narrowing finds the
    // subnormal form again.
    EXPECT_EQ(ieee_float_bits_from_double(std::bit_cast<float>(bits)), bits) << bit;
  }
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The direct path must give exactly what the long double path gives, for
// every exponent (normal, subnormal, overflowing) and fractions that fit a
// double or need rounding.
TEST(DecomposedFloat, DoubleMatchesTheLongDoublePathForEveryExponent) {
  std::mt19937_64 random(60);
  // Bit 12 is the lowest one a normal double keeps and bit 11 is exactly half of it. The tie at
  // bit 11 alone goes down to even, while 0xFFFFFFFFFFFFF800 rounds up and carries into the
  // exponent.
  std::vector<std::uint64_t> fractions = {0, bit63, ~std::uint64_t{0}, std::uint64_t{1} << 12,
                                          std::uint64_t{1} << 11, 0xFFFFFFFFFFFFF000u, 0xFFFFFFFFFFFFF800u};
  for (int i = 0; i < 40; ++i) {
    const std::uint64_t bits = random();
    fractions.push_back(bits & ~std::uint64_t{0xFFF});  // fits a double
    fractions.push_back(bits);                          // needs rounding
  }
  // Reaches past both ends of the double range, -1074 and 1023, so results that become zero or
  // infinity are covered as well.
  for (int exponent = -1200; exponent <= 1200; ++exponent) {
    for (std::uint64_t fraction : fractions) {
      for (bool sign : {false, true}) {
        const decomposed_float d(sign, exponent, fraction);
        const double expected = static_cast<double>(d.to_long_double());
        // Comparing bits also catches a lost sign on zero, which == would accept.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(d.to_double()), std::bit_cast<std::uint64_t>(expected))
            << exponent << " " << fraction << " " << sign;
      }
    }
  }
  for (int fp_class : {FP_ZERO, FP_INFINITE, FP_NAN}) {
    decomposed_float d;
    d.fp_class = fp_class;
    // Bits again, because a NaN never equals itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d.to_double()),
              std::bit_cast<std::uint64_t>(static_cast<double>(d.to_long_double())));
  }
}

}  // namespace
}  // namespace corvane
