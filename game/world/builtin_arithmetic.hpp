// The integer built-ins of the game's scripts, in the scripts' wrapping
// 32-bit arithmetic.
#pragma once

#include <vector>

#include "game/script/value.hpp"

namespace corvane::vantrel {

// floor((2a + b) / 2b): a / b to the nearest integer, halves going up. A
// zero divisor (b 0, or 2b wrapping to 0) throws scripting_error
// "Scripting error", as the division operator does.
int rounded_divide(int a, int b);
// 1 for an exponent below 1; by squaring, so a large exponent takes no long
// loop.
int wrapping_power(int base, int exponent);
// The absolute value; INT_MIN stays INT_MIN.
int wrapping_abs(int n);

// "min" and "max": the first argument when it holds an object, else the
// least (greatest) of the integer arguments, the first of equals kept;
// arguments holding objects are skipped. At least one argument.
value least_argument(const std::vector<value>& args);
value greatest_argument(const std::vector<value>& args);

}  // namespace corvane::vantrel
