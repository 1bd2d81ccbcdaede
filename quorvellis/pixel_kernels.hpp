// The vector kernels of the pixel runs, one set per instruction set
// (quorvellis/pixel_simd.hpp holds their single implementation). The runs
// call the widest set the machine has; every set gives the same bits as
// the scalar arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_op.hpp"

namespace corvane::quorvellis {

// Each kernel handles the leading pixels of a run, a multiple of its
// width, and returns how many; the caller does the rest pixel by pixel.
using row_kernel = std::ptrdiff_t (*)(color* dst, const color* light, const color* unlit, const color* lit,
                                      int count);
using solid_kernel = std::ptrdiff_t (*)(color* dst, color colour, int count);

// The operations with a vector form: copy is a memmove, the lit-only
// operations stay scalar, and only one-source operations have a solid form.
constexpr bool has_row_form(pixel_op op) {
  return op != pixel_op::copy && source_case_of(op) != source_case::lit_only;
}
constexpr bool has_solid_form(pixel_op op) {
  return op != pixel_op::copy && source_case_of(op) == source_case::one_source;
}

// Entries are null where the operation has no vector form.
struct pixel_kernel_set {
  const char* name;
  std::array<row_kernel, pixel_op_count> row;
  std::array<solid_kernel, pixel_op_count> solid;
};

// The sets, each from its own file; only the sets the processor supports
// may be called.
extern const pixel_kernel_set sse2_kernel_set;
extern const pixel_kernel_set avx2_kernel_set;

// The sets this machine runs, the baseline first and the widest last.
std::span<const pixel_kernel_set* const> supported_kernel_sets();

inline const pixel_kernel_set& pixel_kernels() {
  static const pixel_kernel_set& widest = *supported_kernel_sets().back();
  return widest;
}

}  // namespace corvane::quorvellis
