#include "game/world/builtin_arithmetic.hpp"

#include "game/script/scripting_error.hpp"
#include "game/script/wrapping_arithmetic.hpp"

namespace corvane::vantrel {

namespace {

template <typename Better>
value extreme_argument(const std::vector<value>& args, Better better) {
  value result = args.at(0);
  if (result.object_ref()) return result;
  for (std::size_t i = 1; i < args.size(); ++i)
    if (!args[i].object_ref() && better(args[i].to_int(), result.to_int())) result = args[i];
  return result;
}

}  // namespace

int rounded_divide(int a, int b) {
  const int divisor = wrapping_multiply(2, b);
  if (divisor == 0) throw scripting_error("Scripting error");
  return floored_divide(wrapping_add(wrapping_multiply(2, a), b), divisor);
}

int wrapping_power(int base, int exponent) {
  int result = 1;
  for (; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = wrapping_multiply(result, base);
    base = wrapping_multiply(base, base);
  }
  return result;
}

int wrapping_abs(int n) { return n < 0 ? wrapping_negate(n) : n; }

value least_argument(const std::vector<value>& args) {
  return extreme_argument(args, [](int candidate, int best) { return candidate < best; });
}

value greatest_argument(const std::vector<value>& args) {
  return extreme_argument(args, [](int candidate, int best) { return candidate > best; });
}

}  // namespace corvane::vantrel
