#include "util/decomposed_float.hpp"

#include <bit>
#include <limits>

namespace corvane {

namespace {

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// The two IEEE binary formats, described by their field widths.
struct ieee_format {
  int exponent_bits;
  int mantissa_bits;
  constexpr int bias() const { return (1 << (exponent_bits - 1)) - 1; }
  constexpr int max_exponent_field() const { return (1 << exponent_bits) - 1; }
  // How far the 64-bit fraction lies above the mantissa.
  constexpr int fraction_shift() const { return 64 - mantissa_bits; }
};

constexpr ieee_format binary64{11, 52};
constexpr ieee_format binary32{8, 23};

std::uint64_t encode(const decomposed_float& d, ieee_format format) {
  const std::uint64_t sign = d.sign ? std::uint64_t{1} << (format.exponent_bits + format.mantissa_bits) : 0;
  const auto with_exponent_field = [&](std::uint64_t field) { return sign | field << format.mantissa_bits; };
  const std::uint64_t infinity = with_exponent_field(static_cast<std::uint64_t>(format.max_exponent_field()));
  switch (d.fp_class) {
    case FP_INFINITE:
      return infinity;
    case FP_ZERO:
      return sign;
    case FP_NAN:
      return infinity | std::uint64_t{1} << (format.mantissa_bits - 1);
    default:
      break;
  }
  const int bias = format.bias();
  if (d.exponent > bias) return infinity;
  if (d.exponent >= 1 - bias)
    return with_exponent_field(static_cast<std::uint64_t>(d.exponent + bias)) | d.fraction >> format.fraction_shift();
  // Subnormal: the significand with its leading 1 at bit 63 lands on the
  // mantissa's top bit at exponent -bias; each step below moves it one further.
  const std::int64_t shift = std::int64_t{-bias} - d.exponent;
  const std::uint64_t significand = top_bit | d.fraction >> 1;
  if (shift >= 64) return sign;
  return sign | (significand >> shift) >> format.fraction_shift();
}

decomposed_float decode(std::uint64_t bits, ieee_format format) {
  const int mantissa_bits = format.mantissa_bits;
  const std::uint64_t mantissa = bits & ((std::uint64_t{1} << mantissa_bits) - 1);
  const int exponent_field =
      static_cast<int>(bits >> mantissa_bits & static_cast<std::uint64_t>(format.max_exponent_field()));

  decomposed_float d;
  d.sign = (bits >> (format.exponent_bits + mantissa_bits) & 1) != 0;
  if (exponent_field == 0 && mantissa == 0) {
    d.fp_class = FP_ZERO;
  } else if (exponent_field == format.max_exponent_field()) {
    d.fp_class = mantissa == 0 ? FP_INFINITE : FP_NAN;
  } else if (exponent_field != 0) {
    d.fp_class = FP_NORMAL;
    d.exponent = exponent_field - format.bias();
    d.fraction = mantissa << format.fraction_shift();
  } else {
    // Subnormal: normalise so the leading 1 leaves the fraction. Shifting in
    // two steps keeps the smallest value (leading 1 at bit 63) defined.
    const int leading_zeros = std::countl_zero(mantissa) - (64 - mantissa_bits);
    d.fp_class = FP_NORMAL;
    d.exponent = -format.bias() - leading_zeros;
    d.fraction = (mantissa << (format.fraction_shift() + leading_zeros)) << 1;
  }
  return d;
}

}  // namespace

decomposed_float::decomposed_float(double value) : fp_class(FP_NAN), sign(std::signbit(value)) {
  if (std::isnan(value)) return;
  if (value == 0) {
    fp_class = FP_ZERO;
    return;
  }
  if (std::fabs(value) > std::numeric_limits<double>::max()) {
    fp_class = FP_INFINITE;
    return;
  }
  fp_class = FP_NORMAL;
  // frexp is exact, subnormals included: |value| = half * 2^e, half in [0.5, 1).
  int e = 0;
  const double half = std::frexp(std::fabs(value), &e);
  exponent = e - 1;
  // (significand - 1) holds at most 52 bits, so scaling by 2^64 is exact and
  // stays below 2^64.
  fraction = static_cast<std::uint64_t>(std::ldexp(2 * half - 1, 64));
}

decomposed_float::decomposed_float(bool sign_, int exponent_, std::uint64_t fraction_)
    : fp_class(FP_NORMAL), sign(sign_), exponent(exponent_), fraction(fraction_) {}

long double decomposed_float::to_long_double() const {
  switch (fp_class) {
    case FP_INFINITE:
      return sign ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
    case FP_ZERO:
      return sign ? -0.0L : 0.0L;
    case FP_NAN:
      if (fraction & top_bit) return std::numeric_limits<long double>::quiet_NaN();
      return static_cast<long double>(std::numeric_limits<double>::signaling_NaN());
    default:
      break;
  }
  // fraction / 2^64 in one step: a 64-bit integer and its scaling are exact
  // in extended precision, just as the sum of its bit weights would be.
  const long double f = std::ldexp(static_cast<long double>(fraction), -64);
  const double magnitude = std::ldexp(static_cast<double>(1 + f), exponent);
  return sign ? -static_cast<long double>(magnitude) : static_cast<long double>(magnitude);
}

double decomposed_float::to_double() const {
  constexpr std::uint64_t dropped_bits = (std::uint64_t{1} << binary64.fraction_shift()) - 1;
  const int bias = binary64.bias();
  // Here 1 + fraction / 2^64 is a double and scaling it is exact, so the
  // bits are the value; elsewhere (rounding, subnormals, other classes)
  // the long double path decides.
  if (fp_class == FP_NORMAL && exponent >= 1 - bias && exponent <= bias && (fraction & dropped_bits) == 0)
    return std::bit_cast<double>(encode(*this, binary64));
  return static_cast<double>(to_long_double());
}

std::uint64_t decomposed_float::to_ieee_double_bits() const { return encode(*this, binary64); }

std::uint32_t decomposed_float::to_ieee_float_bits() const {
  return static_cast<std::uint32_t>(encode(*this, binary32));
}

decomposed_float decomposed_float::from_ieee_double_bits(std::uint64_t bits) { return decode(bits, binary64); }

decomposed_float decomposed_float::from_ieee_float_bits(std::uint32_t bits) { return decode(bits, binary32); }

std::uint64_t ieee_bits_from_double(double value) { return decomposed_float(value).to_ieee_double_bits(); }

std::uint32_t ieee_float_bits_from_double(double value) { return decomposed_float(value).to_ieee_float_bits(); }

long double long_double_from_ieee_bits(std::uint64_t bits) {
  return decomposed_float::from_ieee_double_bits(bits).to_long_double();
}

long double long_double_from_ieee_float_bits(std::uint32_t bits) {
  return decomposed_float::from_ieee_float_bits(bits).to_long_double();
}

}  // namespace corvane
