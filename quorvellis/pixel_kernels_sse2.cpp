/*
 * Instantiates the shared kernels with four-pixel SSE2 lanes as the baseline set.
 */
#include "quorvellis/pixel_lanes_sse2.hpp"
#include "quorvellis/pixel_simd.hpp"

namespace corvane::quorvellis {

constinit const pixel_kernel_set sse2_kernel_set = pixel_simd::make_kernel_set<pixel_simd::sse2_lanes>("sse2");

}  // namespace corvane::quorvellis
