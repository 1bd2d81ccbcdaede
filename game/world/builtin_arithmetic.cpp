#include "game/world/builtin_arithmetic.hpp"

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

value least_argument(const std::vector<value>& args) {
  return extreme_argument(args, [](int candidate, int best) { return candidate < best; });
}

value greatest_argument(const std::vector<value>& args) {
  return extreme_argument(args, [](int candidate, int best) { return candidate > best; });
}

}  // namespace corvane::vantrel
