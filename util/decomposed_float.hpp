// A floating-point value as class, sign, binary exponent and 64-bit fraction,
// with exact conversions to and from IEEE-754 binary64 and binary32 patterns
// that do not depend on the host's floating-point format.
#pragma once

#include <cmath>
#include <cstdint>

namespace corvane {

struct decomposed_float {
  // FP_NAN, FP_NORMAL, FP_INFINITE or FP_ZERO. Subnormal values are
  // FP_NORMAL with an exponent below the format's minimum.
  std::int32_t fp_class = FP_ZERO;
  // Set for negative values, -0 and NaNs with the sign bit.
  bool sign = false;
  // For FP_NORMAL: value = (-1)^sign * (1 + fraction / 2^64) * 2^exponent.
  // Every other class keeps exponent 0 and fraction 0 (a NaN may carry bit
  // 63 of the fraction as its quiet flag).
  std::int32_t exponent = 0;
  std::uint64_t fraction = 0;

  decomposed_float() = default;
  explicit decomposed_float(double value);
  decomposed_float(bool sign, int exponent, std::uint64_t fraction);

  // Double precision in a long double; a NaN with fraction bit 63 is quiet,
  // any other NaN is double's signaling NaN.
  long double to_long_double() const;
  // The same value as to_long_double(), as a double; the usual case (a
  // normal double's exponent and at most 52 fraction bits) is built from
  // the bits directly.
  double to_double() const;
  // The patterns truncate the fraction; exponents above the format's range
  // give infinity, those below shift into subnormals or the signed zero.
  std::uint64_t to_ieee_double_bits() const;
  std::uint32_t to_ieee_float_bits() const;

  // NaN payloads are not kept.
  static decomposed_float from_ieee_double_bits(std::uint64_t bits);
  static decomposed_float from_ieee_float_bits(std::uint32_t bits);
};

std::uint64_t ieee_bits_from_double(double value);
std::uint32_t ieee_float_bits_from_double(double value);
long double long_double_from_ieee_bits(std::uint64_t bits);
long double long_double_from_ieee_float_bits(std::uint32_t bits);

}  // namespace corvane
