// The SSE2 lanes of the pixel kernels (quorvellis/pixel_simd): four pixels
// per register. Baseline x86-64, so this is the set every machine runs and
// the one the wider sets are checked against.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "quorvellis/color_transform.hpp"

namespace corvane::quorvellis::pixel_simd {

struct sse2_lanes {
  using reg = __m128i;
  static constexpr int pixels = 4;

  static reg load(const color* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(color* p, reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static reg zero() { return _mm_setzero_si128(); }
  static reg splat32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static reg splat16(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }

  static reg bit_and(reg a, reg b) { return _mm_and_si128(a, b); }
  static reg bit_or(reg a, reg b) { return _mm_or_si128(a, b); }
  static reg and_not(reg a, reg b) { return _mm_andnot_si128(a, b); }  // ~a & b
  static reg select(reg mask, reg if_set, reg otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, otherwise));
  }
  static reg cmpeq32(reg a, reg b) { return _mm_cmpeq_epi32(a, b); }
  static bool all(reg mask) { return _mm_movemask_epi8(mask) == 0xffff; }
  static bool any(reg mask) { return _mm_movemask_epi8(mask) != 0; }

  static reg adds8(reg a, reg b) { return _mm_adds_epu8(a, b); }
  static reg subs8(reg a, reg b) { return _mm_subs_epu8(a, b); }
  static reg max8(reg a, reg b) { return _mm_max_epu8(a, b); }
  static reg add16(reg a, reg b) { return _mm_add_epi16(a, b); }
  static reg adds16(reg a, reg b) { return _mm_adds_epu16(a, b); }
  static reg sub16(reg a, reg b) { return _mm_sub_epi16(a, b); }
  static reg mullo16(reg a, reg b) { return _mm_mullo_epi16(a, b); }
  static reg mulhi16(reg a, reg b) { return _mm_mulhi_epu16(a, b); }
  static reg shift_right16(reg a, int n) { return _mm_srli_epi16(a, n); }

  // The bytes of the low or high pixel pair as 16-bit lanes, and back with
  // unsigned saturation.
  static reg widen_lo(reg a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static reg widen_hi(reg a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static reg narrow(reg lo, reg hi) { return _mm_packus_epi16(lo, hi); }

  // Each pixel's transparency byte in all four 16-bit lanes of that pixel,
  // for the low or high pair.
  static reg transparency_lo(reg a) { return _mm_unpacklo_epi32(doubled_transparency(a), doubled_transparency(a)); }
  static reg transparency_hi(reg a) { return _mm_unpackhi_epi32(doubled_transparency(a), doubled_transparency(a)); }

 private:
  static reg doubled_transparency(reg a) {
    const reg t = _mm_srli_epi32(a, 24);
    return _mm_or_si128(t, _mm_slli_epi32(t, 16));
  }
};

}  // namespace corvane::quorvellis::pixel_simd
