// The vector forms of the one-source and pair operations, written once over
// a lanes type L (quorvellis/pixel_lanes_sse2.hpp and the wider sets of the
// other kernel files), L::pixels pixels at a time. Each row and solid form
// returns how many leading pixels it handled (a multiple of L::pixels); the
// scalar loop of the run does the rest, so both must give the same bits.
//
// A wider set compiles this header under its own target pragma. That is
// sound only while everything here is a template over the lanes type and
// this header includes nothing that its including file has not included
// first: no function here may exist apart from one set.
#pragma once

#include <cstddef>
#include <utility>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_kernels.hpp"
#include "quorvellis/pixel_op.hpp"

namespace corvane::quorvellis::pixel_simd {

template <class L>
using reg = typename L::reg;

template <class L>
reg<L> transparency_mask() {
  return L::splat32(0xff000000u);
}

template <class L>
reg<L> rgb_mask() {
  return L::splat32(0x00ffffffu);
}

// floor(x / 255) in each 16-bit lane, exact for every 16-bit x:
// x * 0x8081 / 2^23 overshoots x / 255 by less than 1 / 255 below 66052.
template <class L>
reg<L> div255(reg<L> x) {
  return L::shift_right16(L::mulhi16(x, L::splat16(0x8081)), 7);
}

template <class L>
reg<L> where_transparent(reg<L> s) {
  return L::cmpeq32(s, transparency_mask<L>());
}

// Source over destination: s.c + q(d.c * t) with saturation, T = q(d.T * t);
// a source with T 255 leaves the destination exactly as it was.
template <class L>
reg<L> blend(reg<L> d, reg<L> s) {
  const reg<L> mask = transparency_mask<L>();
  const reg<L> low = div255<L>(L::mullo16(L::widen_lo(d), L::transparency_lo(s)));
  const reg<L> high = div255<L>(L::mullo16(L::widen_hi(d), L::transparency_hi(s)));
  const reg<L> mixed = L::adds8(L::narrow(low, high), L::and_not(mask, s));
  return L::select(L::cmpeq32(L::bit_and(s, mask), mask), d, mixed);
}

// u * (255 - L) + l * L per 16-bit lane: a convex mix, at most 65025.
template <class L>
reg<L> mix_sum(reg<L> u, reg<L> l, reg<L> light) {
  const reg<L> inverse = L::sub16(L::splat16(255), light);
  return L::add16(L::mullo16(u, inverse), L::mullo16(l, light));
}

template <class L>
reg<L> mix_sum_lo(reg<L> u, reg<L> l, reg<L> light) {
  return mix_sum<L>(L::widen_lo(u), L::widen_lo(l), L::widen_lo(light));
}

template <class L>
reg<L> mix_sum_hi(reg<L> u, reg<L> l, reg<L> light) {
  return mix_sum<L>(L::widen_hi(u), L::widen_hi(l), L::widen_hi(light));
}

// The source a pair's light selects: lit under white light, unlit under no
// light, otherwise the opaque per-channel mix. Blocks under only white and
// no light skip the multiplications.
template <class L>
reg<L> mixed(reg<L> u, reg<L> l, reg<L> light) {
  const reg<L> rgb = rgb_mask<L>();
  const reg<L> dark = L::cmpeq32(light, L::zero());
  const reg<L> white = L::cmpeq32(light, rgb);
  const reg<L> special = L::bit_or(dark, white);
  reg<L> r = L::zero();
  if (!L::all(special)) {
    const reg<L> low = div255<L>(mix_sum_lo<L>(u, l, light));
    const reg<L> high = div255<L>(mix_sum_hi<L>(u, l, light));
    r = L::bit_and(L::narrow(low, high), rgb);
  }
  return L::select(white, l, L::select(dark, u, r));
}

// The unlit pixel's transparency t over the destination: under mixed light
// one division of d * t + u * (255 - L) + l * L, under white or no light
// the lit or unlit channels added to q(d * t). With t 0 this is the pair's
// opaque mix, where white light takes the lit pixel whole.
template <class L>
reg<L> blend_pair(reg<L> d, reg<L> u, reg<L> l, reg<L> light) {
  const reg<L> zero = L::zero();
  const reg<L> mask = transparency_mask<L>();
  const reg<L> rgb = rgb_mask<L>();
  const reg<L> ut = L::bit_and(u, mask);
  const reg<L> dt_low = L::mullo16(L::widen_lo(d), L::transparency_lo(u));
  const reg<L> dt_high = L::mullo16(L::widen_hi(d), L::transparency_hi(u));
  const reg<L> dt = L::narrow(div255<L>(dt_low), div255<L>(dt_high));
  // The sums saturate at 65535, whose quotient already narrows to 255.
  const reg<L> sum_low = L::adds16(dt_low, mix_sum_lo<L>(u, l, light));
  const reg<L> sum_high = L::adds16(dt_high, mix_sum_hi<L>(u, l, light));
  reg<L> r = L::bit_or(L::bit_and(L::narrow(div255<L>(sum_low), div255<L>(sum_high)), rgb), L::bit_and(dt, mask));
  const reg<L> dark = L::cmpeq32(light, zero);
  const reg<L> white = L::cmpeq32(light, rgb);
  if (L::any(L::bit_or(dark, white))) {
    const reg<L> lit_part = L::bit_and(l, L::bit_or(rgb, L::cmpeq32(ut, zero)));
    r = L::select(dark, L::adds8(dt, L::bit_and(u, rgb)), r);
    r = L::select(white, L::adds8(dt, lit_part), r);
  }
  return L::select(L::cmpeq32(ut, mask), d, r);
}

// The result of Op for destination d and source s, for the one-source
// operations that have a vector form.
template <class L, pixel_op Op>
reg<L> combine(reg<L> d, reg<L> s) {
  using enum pixel_op;
  const reg<L> rgb = rgb_mask<L>();
  if constexpr (Op == key) return L::select(where_transparent<L>(s), d, s);
  else if constexpr (Op == blend || Op == light_blend) return pixel_simd::blend<L>(d, s);
  else if constexpr (Op == add || Op == light_add) return L::bit_and(L::adds8(d, s), rgb);
  else if constexpr (Op == subtract || Op == light_subtract) return L::bit_and(L::subs8(d, s), rgb);
  else if constexpr (Op == light_max) return L::bit_and(L::max8(d, s), rgb);
  else if constexpr (Op == light_copy) return L::bit_and(s, rgb);
  else if constexpr (Op == light_key) return L::select(where_transparent<L>(s), d, L::bit_and(s, rgb));
}

template <class L, pixel_op Op>
reg<L> combine_pair(reg<L> d, reg<L> light, reg<L> u, reg<L> l) {
  using enum pixel_op;
  const reg<L> rgb = rgb_mask<L>();
  if constexpr (Op == copy_pair) return mixed<L>(u, l, light);
  else if constexpr (Op == key_pair) return L::select(where_transparent<L>(u), d, mixed<L>(u, l, light));
  else if constexpr (Op == blend_pair) return pixel_simd::blend_pair<L>(d, u, l, light);
  else if constexpr (Op == add_pair) return L::bit_and(L::adds8(d, mixed<L>(u, l, light)), rgb);
  else if constexpr (Op == subtract_pair) return L::bit_and(L::subs8(d, mixed<L>(u, l, light)), rgb);
}

// Blend rows skip blocks whose (unlit) source pixels are all fully
// transparent, and the one-source blends copy blocks of opaque ones.
template <class L, pixel_op Op>
std::ptrdiff_t row(color* dst, const color* light, const color* unlit, const color* lit, int count) {
  using enum pixel_op;
  constexpr int n = L::pixels;
  std::ptrdiff_t i = 0;
  for (; i + n <= count; i += n) {
    const reg<L> s = L::load(unlit + i);
    if constexpr (Op == blend || Op == light_blend || Op == blend_pair) {
      const reg<L> mask = transparency_mask<L>();
      const reg<L> t = L::bit_and(s, mask);
      if (L::all(L::cmpeq32(t, mask))) continue;
      if constexpr (Op != blend_pair) {
        if (L::all(L::cmpeq32(t, L::zero()))) {
          L::store(dst + i, s);
          continue;
        }
      }
    }
    if constexpr (source_case_of(Op) == source_case::pair)
      L::store(dst + i, combine_pair<L, Op>(L::load(dst + i), L::load(light + i), s, L::load(lit + i)));
    else
      L::store(dst + i, combine<L, Op>(L::load(dst + i), s));
  }
  return i;
}

template <class L, pixel_op Op>
std::ptrdiff_t solid(color* dst, color colour, int count) {
  constexpr int n = L::pixels;
  const reg<L> s = L::splat32(colour);
  std::ptrdiff_t i = 0;
  for (; i + n <= count; i += n) L::store(dst + i, combine<L, Op>(L::load(dst + i), s));
  return i;
}

template <class L, pixel_op Op>
constexpr row_kernel row_entry() {
  if constexpr (has_row_form(Op)) return &row<L, Op>;
  else return nullptr;
}

template <class L, pixel_op Op>
constexpr solid_kernel solid_entry() {
  if constexpr (has_solid_form(Op)) return &solid<L, Op>;
  else return nullptr;
}

template <class L, std::size_t... K>
constexpr pixel_kernel_set make_kernel_set(const char* name, std::index_sequence<K...>) {
  return {name, {row_entry<L, static_cast<pixel_op>(K)>()...}, {solid_entry<L, static_cast<pixel_op>(K)>()...}};
}

template <class L>
constexpr pixel_kernel_set make_kernel_set(const char* name) {
  return make_kernel_set<L>(name, std::make_index_sequence<pixel_op_count>{});
}

}  // namespace corvane::quorvellis::pixel_simd
