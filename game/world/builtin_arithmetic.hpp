// The integer built-ins of the game's scripts, in the scripts' wrapping
// 32-bit arithmetic.
#pragma once

#include <vector>

#include "game/script/scripting_error.hpp"
#include "game/script/value.hpp"
#include "game/script/wrapping_arithmetic.hpp"

namespace corvane::vantrel {

// Inline: the scripts call them per pass, and each is a few instructions.

// floor((2a + b) / 2b): a / b to the nearest integer, halves going up. A
// zero divisor (b 0, or 2b wrapping to 0) throws scripting_error
// "Scripting error", as the division operator does.
inline int rounded_divide(int a, int b) {
  const int divisor = wrapping_multiply(2, b);
  if (divisor == 0) throw scripting_error("Scripting error");
  return floored_divide(wrapping_add(wrapping_multiply(2, a), b), divisor);
}

// 1 for an exponent below 1; by squaring, so a large exponent takes no long
// loop.
constexpr int wrapping_power(int base, int exponent) {
  int result = 1;
  for (; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = wrapping_multiply(result, base);
    base = wrapping_multiply(base, base);
  }
  return result;
}

// The absolute value; INT_MIN stays INT_MIN.
constexpr int wrapping_abs(int n) { return n < 0 ? wrapping_negate(n) : n; }

// "min" and "max": the first argument when it holds an object, else the
// least (greatest) of the integer arguments, the first of equals kept;
// arguments holding objects are skipped. At least one argument.
value least_argument(const std::vector<value>& args);
value greatest_argument(const std::vector<value>& args);

}  // namespace corvane::vantrel
