/*
 * Picks the smallest or largest integer among a script call's arguments with one shared scan,
 * which the two entry points steer by passing in a comparison.
 */
#include "game/world/builtin_arithmetic.hpp"

namespace corvane::vantrel {

namespace {

template <typename Better>
value extreme_argument(const std::vector<value>& args, Better better) {
  // at() throws std::out_of_range for an empty list instead of reading past its end.
  const value& first = args.at(0);
  if (first.object_ref()) return first;
  int best = first.to_int();
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].object_ref()) continue;
    const int n = args[i].to_int();
    if (better(n, best)) best = n;
  }
  return best;
}

}  // namespace

value least_argument(const std::vector<value>& args) {
  return extreme_argument(args, [](int candidate, int best) { return candidate < best; });
}

value greatest_argument(const std::vector<value>& args) {
  return extreme_argument(args, [](int candidate, int best) { return candidate > best; });
}

}  // namespace corvane::vantrel
