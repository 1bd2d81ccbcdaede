#include "quorvellis/pixel_kernels.hpp"

#include <vector>

namespace corvane::quorvellis {

namespace {

struct kernel_variant {
  const pixel_kernel_set* set;
  bool (*supported)();
};

// Baseline first, then by width.
const kernel_variant variants[] = {
    {&sse2_kernel_set, [] { return true; }},
    {&avx2_kernel_set, [] { return __builtin_cpu_supports("avx2") != 0; }},
};

}  // namespace

std::span<const pixel_kernel_set* const> supported_kernel_sets() {
  static const std::vector<const pixel_kernel_set*> sets = [] {
    // May run before the constructors that would otherwise prepare it.
    __builtin_cpu_init();
    std::vector<const pixel_kernel_set*> found;
    for (const kernel_variant& v : variants)
      if (v.supported()) found.push_back(v.set);
    return found;
  }();
  return sets;
}

}  // namespace corvane::quorvellis
