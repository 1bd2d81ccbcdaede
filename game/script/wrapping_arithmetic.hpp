// 32-bit script arithmetic. Sums, differences, products and negations are
// taken in unsigned 32 bits, where overflow is defined, and converted back
// (modular since C++20). Division and remainder are floored.
#pragma once

#include <cstdint>

namespace corvane::vantrel {

static_assert(sizeof(int) == sizeof(std::uint32_t), "script integers are 32 bits");

constexpr int wrapping_add(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr int wrapping_subtract(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr int wrapping_multiply(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr int wrapping_negate(int a) { return static_cast<int>(0u - static_cast<std::uint32_t>(a)); }

// True when the truncated remainder r of a division by b must be moved one
// step of b to get the floored one.
constexpr bool needs_floor_step(int r, int b) { return r != 0 && (r < 0) != (b < 0); }

// b must not be 0. A division by -1 is a negation, which also covers
// INT_MIN / -1: it wraps to INT_MIN instead of trapping.
constexpr int floored_divide(int a, int b) {
  if (b == -1) return wrapping_negate(a);
  const int q = a / b;
  return needs_floor_step(a % b, b) ? q - 1 : q;
}

// b must not be 0. The sign follows b; INT_MIN % -1 is 0.
constexpr int floored_modulo(int a, int b) {
  if (b == -1) return 0;
  const int r = a % b;
  return needs_floor_step(r, b) ? r + b : r;
}

}  // namespace corvane::vantrel
