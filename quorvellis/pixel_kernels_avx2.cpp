// The AVX2 kernel set: eight pixels per register. Chosen at run time, and
// only where the processor has AVX2 (quorvellis/pixel_kernels.cpp).
#include <immintrin.h>

// Everything pixel_simd.hpp includes, so that none of it is compiled under
// the AVX2 target below: an out-of-line copy of a shared inline function
// could then stand in for the baseline one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_kernels.hpp"
#include "quorvellis/pixel_op.hpp"

// GCC takes the target for the region; Clang has no such pragma and attaches
// the same target attribute to every function declared in it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "quorvellis/pixel_simd.hpp"

namespace corvane::quorvellis {
namespace {

// Each 128-bit half works like the SSE2 lanes on its own four pixels: the
// unpacks, packs and byte shuffles of AVX2 stay within halves. Masks hold
// all ones or all zeros per pixel.
struct avx2_lanes {
  using reg = __m256i;
  static constexpr int pixels = 8;

  static reg load(const color* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store(color* p, reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static reg zero() { return _mm256_setzero_si256(); }
  static reg splat32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static reg splat16(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }

  static reg bit_and(reg a, reg b) { return _mm256_and_si256(a, b); }
  static reg bit_or(reg a, reg b) { return _mm256_or_si256(a, b); }
  static reg and_not(reg a, reg b) { return _mm256_andnot_si256(a, b); }  // ~a & b
  static reg select(reg mask, reg if_set, reg otherwise) { return _mm256_blendv_epi8(otherwise, if_set, mask); }
  static reg cmpeq32(reg a, reg b) { return _mm256_cmpeq_epi32(a, b); }
  static bool all(reg mask) { return _mm256_movemask_epi8(mask) == -1; }
  static bool any(reg mask) { return _mm256_movemask_epi8(mask) != 0; }

  static reg adds8(reg a, reg b) { return _mm256_adds_epu8(a, b); }
  static reg subs8(reg a, reg b) { return _mm256_subs_epu8(a, b); }
  static reg max8(reg a, reg b) { return _mm256_max_epu8(a, b); }
  static reg add16(reg a, reg b) { return _mm256_add_epi16(a, b); }
  static reg adds16(reg a, reg b) { return _mm256_adds_epu16(a, b); }
  static reg sub16(reg a, reg b) { return _mm256_sub_epi16(a, b); }
  static reg mullo16(reg a, reg b) { return _mm256_mullo_epi16(a, b); }
  static reg mulhi16(reg a, reg b) { return _mm256_mulhi_epu16(a, b); }
  static reg shift_right16(reg a, int n) { return _mm256_srli_epi16(a, n); }

  static reg widen_lo(reg a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static reg widen_hi(reg a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static reg narrow(reg lo, reg hi) { return _mm256_packus_epi16(lo, hi); }

  // The transparency byte (3 of each pixel) into the four 16-bit lanes of
  // its pixel; -1 clears the high byte of each lane.
  static reg transparency_lo(reg a) {
    return _mm256_shuffle_epi8(a, _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                                                   -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
  }
  static reg transparency_hi(reg a) {
    return _mm256_shuffle_epi8(a, _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                                   11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
  }
};

}  // namespace
}  // namespace corvane::quorvellis

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace corvane::quorvellis {

// Constant-initialised: no AVX2 code runs before the set is chosen.
constinit const pixel_kernel_set avx2_kernel_set = pixel_simd::make_kernel_set<avx2_lanes>("avx2");

}  // namespace corvane::quorvellis
