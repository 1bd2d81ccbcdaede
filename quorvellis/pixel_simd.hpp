// SSE2 forms of the one-source operations, four pixels at a time. Each
// returns how many leading pixels it handled (a multiple of four); the
// scalar loop of the run does the rest, so both must give the same bits.
#pragma once

#include <cstddef>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_op.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::quorvellis::pixel_simd {

#if defined(__SSE2__)

inline __m128i transparency_mask() { return _mm_set1_epi32(static_cast<int>(0xff000000u)); }

// floor(x / 255) in each 16-bit lane, exact for x <= 65534.
inline __m128i div255_epu16(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Source over destination: s.c + q(d.c * t) with saturation, T = q(d.T * t);
// a source with T 255 leaves the destination exactly as it was.
inline __m128i blend4(__m128i d, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask = transparency_mask();
  __m128i t = _mm_srli_epi32(s, 24);
  t = _mm_or_si128(t, _mm_slli_epi32(t, 16));
  const __m128i low = div255_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(t, t)));
  const __m128i high = div255_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(t, t)));
  const __m128i mixed = _mm_adds_epu8(_mm_packus_epi16(low, high), _mm_andnot_si128(mask, s));
  const __m128i unchanged = _mm_cmpeq_epi32(_mm_and_si128(s, mask), mask);
  return _mm_or_si128(_mm_and_si128(unchanged, d), _mm_andnot_si128(unchanged, mixed));
}

inline __m128i select_transparent(__m128i s, __m128i if_transparent, __m128i otherwise) {
  const __m128i m = _mm_cmpeq_epi32(s, transparency_mask());
  return _mm_or_si128(_mm_and_si128(m, if_transparent), _mm_andnot_si128(m, otherwise));
}

// The four-pixel result of Op for destination d and source s, for the
// operations that have one.
template <pixel_op Op>
inline __m128i combine4(__m128i d, __m128i s) {
  using enum pixel_op;
  const __m128i rgb = _mm_set1_epi32(0x00ffffff);
  if constexpr (Op == key) return select_transparent(s, d, s);
  else if constexpr (Op == blend || Op == light_blend) return blend4(d, s);
  else if constexpr (Op == add || Op == light_add) return _mm_and_si128(_mm_adds_epu8(d, s), rgb);
  else if constexpr (Op == subtract || Op == light_subtract) return _mm_and_si128(_mm_subs_epu8(d, s), rgb);
  else if constexpr (Op == light_max) return _mm_and_si128(_mm_max_epu8(d, s), rgb);
  else if constexpr (Op == light_copy) return _mm_and_si128(s, rgb);
  else if constexpr (Op == light_key) return select_transparent(s, d, _mm_and_si128(s, rgb));
}

template <pixel_op Op>
inline constexpr bool has_simd_form = source_case_of(Op) == source_case::one_source && Op != pixel_op::copy;

// Blend rows skip blocks of four fully transparent source pixels and copy
// blocks of four opaque ones.
template <pixel_op Op>
inline std::ptrdiff_t row(color* dst, const color* src, int count) {
  if constexpr (!has_simd_form<Op>) {
    return 0;
  } else {
    std::ptrdiff_t i = 0;
    for (; i + 4 <= count; i += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      if constexpr (Op == pixel_op::blend || Op == pixel_op::light_blend) {
        const __m128i t = _mm_and_si128(s, transparency_mask());
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_setzero_si128())) == 0xffff) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
          continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, transparency_mask())) == 0xffff) continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), combine4<Op>(d, s));
    }
    return i;
  }
}

template <pixel_op Op>
inline std::ptrdiff_t solid(color* dst, color colour, int count) {
  if constexpr (!has_simd_form<Op>) {
    return 0;
  } else {
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    std::ptrdiff_t i = 0;
    for (; i + 4 <= count; i += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), combine4<Op>(d, s));
    }
    return i;
  }
}

#else

template <pixel_op>
inline std::ptrdiff_t row(color*, const color*, int) {
  return 0;
}

template <pixel_op>
inline std::ptrdiff_t solid(color*, color, int) {
  return 0;
}

#endif

}  // namespace corvane::quorvellis::pixel_simd
