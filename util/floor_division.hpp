// Integer division rounded toward negative infinity, for coordinates that
// may be negative: -3 / 2 gives -2.
#pragma once

#include <cstdint>

namespace corvane {

// d is not 0.
constexpr std::int64_t floor_divide(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

}  // namespace corvane
