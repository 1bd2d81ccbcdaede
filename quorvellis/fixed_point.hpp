// Signed 16.16 arithmetic of the scan-line walkers. Sums, differences and
// products wrap in 32 bits, as stepping row by row would: a far-off
// coordinate gives a wrong but harmless position, never undefined
// behaviour, since every run is clipped to its target and every sample
// clamped to its source.
#pragma once

#include <cstdint>

namespace corvane::quorvellis::fixed {

inline std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

inline std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t difference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t times(std::int32_t step, std::int64_t count) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(step) * static_cast<std::uint32_t>(count));
}

// The quotient truncated toward zero; d is not 0. In 32 bits where the
// divisor allows, which is much the faster division.
inline std::int32_t trunc_div(std::int32_t n, std::int64_t d) {
  if (d > 0 && d <= INT32_MAX) return n / static_cast<std::int32_t>(d);
  return wrap(n / d);
}

// The quotient rounded toward negative infinity; d is not 0.
inline std::int32_t floor_div(std::int32_t n, std::int64_t d) {
  if (d > 0 && d <= INT32_MAX) {
    const auto divisor = static_cast<std::int32_t>(d);
    const std::int32_t q = n / divisor;
    return n % divisor < 0 ? q - 1 : q;
  }
  std::int64_t q = n / d;
  if (q * d != n && ((n < 0) != (d < 0))) --q;
  return wrap(q);
}

// A division remembered from one row to the next: the rows of a
// parallelogram share their texture differences, and often their widths.
template <std::int32_t (*Divide)(std::int32_t, std::int64_t)>
class repeated_division {
 public:
  std::int32_t operator()(std::int32_t n, std::int64_t d) {
    if (n != n_ || d != d_) {
      n_ = n;
      d_ = d;
      q_ = Divide(n, d);
    }
    return q_;
  }

 private:
  // 0 / 1 is 0 for either rounding.
  std::int32_t n_ = 0;
  std::int64_t d_ = 1;
  std::int32_t q_ = 0;
};

// The whole pixel of a coordinate, rounded toward negative infinity.
inline int whole(std::int32_t value) { return value >> 16; }

}  // namespace corvane::quorvellis::fixed
