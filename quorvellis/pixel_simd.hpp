// SSE2 forms of the one-source and pair operations, four pixels at a
// time. Each returns how many leading pixels it handled (a multiple of four); the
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

inline __m128i select(__m128i mask, __m128i if_set, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, otherwise));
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
  return select(unchanged, d, mixed);
}

inline __m128i select_transparent(__m128i s, __m128i if_transparent, __m128i otherwise) {
  return select(_mm_cmpeq_epi32(s, transparency_mask()), if_transparent, otherwise);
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

// u * (255 - L) + l * L per 16-bit lane: a convex mix, at most 65025.
inline __m128i mix_sum(__m128i u, __m128i l, __m128i light) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), light);
  return _mm_add_epi16(_mm_mullo_epi16(u, inverse), _mm_mullo_epi16(l, light));
}

// The source a pair's light selects: lit under white light, unlit under no
// light, otherwise the opaque per-channel mix.
inline __m128i mixed4(__m128i u, __m128i l, __m128i light) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(0x00ffffff);
  const __m128i low = div255_epu16(
      mix_sum(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(light, zero)));
  const __m128i high = div255_epu16(
      mix_sum(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(light, zero)));
  const __m128i mix = _mm_and_si128(_mm_packus_epi16(low, high), rgb);
  const __m128i by_unlit = select(_mm_cmpeq_epi32(light, zero), u, mix);
  return select(_mm_cmpeq_epi32(light, rgb), l, by_unlit);
}

// min(x, 65279) per 16-bit lane of a saturated sum: still exact through
// div255_epu16, and still 255 or more after the division.
inline __m128i cap_sum(__m128i x) {
  const __m128i step = _mm_set1_epi16(256);
  return _mm_subs_epu16(_mm_adds_epu16(x, step), step);
}

// The unlit pixel's transparency t over the destination: under mixed light
// one division of d * t + u * (255 - L) + l * L, under white or no light
// the lit or unlit channels added to q(d * t).
inline __m128i blend_pair4(__m128i d, __m128i u, __m128i l, __m128i light) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask = transparency_mask();
  const __m128i rgb = _mm_set1_epi32(0x00ffffff);
  __m128i t = _mm_srli_epi32(u, 24);
  t = _mm_or_si128(t, _mm_slli_epi32(t, 16));
  const __m128i dt_low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(t, t));
  const __m128i dt_high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(t, t));
  const __m128i dt = _mm_packus_epi16(div255_epu16(dt_low), div255_epu16(dt_high));
  const __m128i sum_low = cap_sum(_mm_adds_epu16(
      dt_low, mix_sum(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(light, zero))));
  const __m128i sum_high = cap_sum(_mm_adds_epu16(
      dt_high, mix_sum(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(light, zero))));
  const __m128i mixed = _mm_or_si128(
      _mm_and_si128(_mm_packus_epi16(div255_epu16(sum_low), div255_epu16(sum_high)), rgb), _mm_and_si128(dt, mask));
  const __m128i unlit = _mm_adds_epu8(dt, _mm_and_si128(u, rgb));
  const __m128i lit = _mm_adds_epu8(dt, _mm_and_si128(l, rgb));
  __m128i r = select(_mm_cmpeq_epi32(light, zero), unlit, mixed);
  r = select(_mm_cmpeq_epi32(light, rgb), lit, r);
  const __m128i ut = _mm_and_si128(u, mask);
  r = select(_mm_cmpeq_epi32(ut, zero), mixed4(u, l, light), r);
  return select(_mm_cmpeq_epi32(ut, mask), d, r);
}

template <pixel_op Op>
inline __m128i combine_pair4(__m128i d, __m128i light, __m128i u, __m128i l) {
  using enum pixel_op;
  const __m128i rgb = _mm_set1_epi32(0x00ffffff);
  if constexpr (Op == copy_pair) return mixed4(u, l, light);
  else if constexpr (Op == key_pair) return select_transparent(u, d, mixed4(u, l, light));
  else if constexpr (Op == blend_pair) return blend_pair4(d, u, l, light);
  else if constexpr (Op == add_pair) return _mm_and_si128(_mm_adds_epu8(d, mixed4(u, l, light)), rgb);
  else if constexpr (Op == subtract_pair) return _mm_and_si128(_mm_subs_epu8(d, mixed4(u, l, light)), rgb);
}

template <pixel_op Op>
inline constexpr bool has_simd_form = source_case_of(Op) == source_case::one_source && Op != pixel_op::copy;

inline __m128i load4(const color* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(color* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Blend rows skip blocks of four fully transparent source pixels and copy
// blocks of four opaque ones.
template <pixel_op Op>
inline std::ptrdiff_t row(color* dst, const color* light, const color* unlit, const color* lit, int count) {
  std::ptrdiff_t i = 0;
  if constexpr (source_case_of(Op) == source_case::pair) {
    for (; i + 4 <= count; i += 4)
      store4(dst + i, combine_pair4<Op>(load4(dst + i), load4(light + i), load4(unlit + i), load4(lit + i)));
  } else if constexpr (has_simd_form<Op>) {
    for (; i + 4 <= count; i += 4) {
      const __m128i s = load4(unlit + i);
      if constexpr (Op == pixel_op::blend || Op == pixel_op::light_blend) {
        const __m128i t = _mm_and_si128(s, transparency_mask());
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_setzero_si128())) == 0xffff) {
          store4(dst + i, s);
          continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, transparency_mask())) == 0xffff) continue;
      }
      store4(dst + i, combine4<Op>(load4(dst + i), s));
    }
  }
  return i;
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
inline std::ptrdiff_t row(color*, const color*, const color*, const color*, int) {
  return 0;
}

template <pixel_op>
inline std::ptrdiff_t solid(color*, color, int) {
  return 0;
}

#endif

}  // namespace corvane::quorvellis::pixel_simd
