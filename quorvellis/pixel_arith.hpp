// The arithmetic of each pixel operation on one pixel, the scalar form
// behind every run family. Colours are premultiplied 0xTTRRGGBB; light
// pixels are 0x00RRGGBB, compared whole against no light (0) and white
// light (0x00ffffff). Unity is 255 and every division is the exact,
// truncating division by 255.
#pragma once

#include <algorithm>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_op.hpp"

namespace corvane::quorvellis::pixel_arith {

inline constexpr color no_light = 0;
inline constexpr color white_light = 0x00ffffff;
inline constexpr color rgb_mask = 0x00ffffff;

constexpr unsigned div255(unsigned n) { return n / 255u; }
constexpr unsigned sat(unsigned n) { return std::min(n, 255u); }
constexpr unsigned transparency(color c) { return c >> 24; }
constexpr unsigned channel(color c, int shift) { return (c >> shift) & 0xff; }

// Joins per-channel results, each at most 255, under the transparency t.
template <typename PerChannel>
constexpr color join(unsigned t, PerChannel f) {
  return color{t} << 24 | color{f(16)} << 16 | color{f(8)} << 8 | color{f(0)};
}

// The opacity and the channels scaled by a / 255.
constexpr color scale_by_alpha(color c, unsigned alpha) {
  return join(255 - div255((255 - transparency(c)) * alpha), [&](int s) { return div255(channel(c, s) * alpha); });
}

// The light-weighted mix of the two sources and the lit source scaled by
// the light, for a light that is neither 0 nor white.
constexpr unsigned mix(color unlit, color lit, color light, int s) {
  const unsigned l = channel(light, s);
  return div255(channel(unlit, s) * (255 - l) + channel(lit, s) * l);
}
constexpr unsigned lit_part(color lit, color light, int s) { return div255(channel(lit, s) * channel(light, s)); }

// Source over destination with the source's own transparency. The channel
// sums stay within a byte for premultiplied sources; they saturate so that
// an unpremultiplied source cannot carry into the next channel.
constexpr color blend(color d, color s) {
  const unsigned t = transparency(s);
  if (t == 0) return s;
  if (t == 255) return d;
  return join(div255(transparency(d) * t), [&](int c) { return sat(channel(s, c) + div255(channel(d, c) * t)); });
}

constexpr color add(color d, color s) {
  return join(0, [&](int c) { return sat(channel(d, c) + channel(s, c)); });
}

constexpr color subtract(color d, color s) {
  return join(0, [&](int c) { return channel(d, c) > channel(s, c) ? channel(d, c) - channel(s, c) : 0u; });
}

constexpr color maximum(color d, color s) {
  return join(0, [&](int c) { return std::max(channel(d, c), channel(s, c)); });
}

constexpr color key(color d, color s) { return s == transparent_color ? d : s; }

constexpr color light_key(color d, color s) { return s == transparent_color ? d : s & rgb_mask; }

// The source a pair's light selects: lit under white light, unlit under no
// light, the mix otherwise (opaque).
constexpr color mixed(color unlit, color lit, color light) {
  if (light == white_light) return lit;
  if (light == no_light) return unlit;
  return join(0, [&](int c) { return mix(unlit, lit, light, c); });
}

// The lit source scaled by the light: opaque black under no light.
constexpr color lit_only(color lit, color light) {
  if (light == white_light) return lit;
  if (light == no_light) return 0;
  return join(0, [&](int c) { return lit_part(lit, light, c); });
}

constexpr color blend_pair(color d, color unlit, color lit, color light) {
  const unsigned t = transparency(unlit);
  if (t == 0) return mixed(unlit, lit, light);
  if (t == 255) return d;
  const unsigned dt = div255(transparency(d) * t);
  if (light == white_light) return join(dt, [&](int c) { return sat(channel(lit, c) + div255(channel(d, c) * t)); });
  if (light == no_light) return join(dt, [&](int c) { return sat(channel(unlit, c) + div255(channel(d, c) * t)); });
  // One division of the whole sum.
  return join(dt, [&](int c) {
    const unsigned l = channel(light, c);
    return sat(div255(channel(d, c) * t + channel(unlit, c) * (255 - l) + channel(lit, c) * l));
  });
}

constexpr color blend_lit(color d, color lit, color light) {
  const unsigned t = transparency(lit);
  if (t == 0) return lit_only(lit, light);
  if (t == 255) return d;
  const unsigned dt = div255(transparency(d) * t);
  if (light == white_light) return join(dt, [&](int c) { return sat(channel(lit, c) + div255(channel(d, c) * t)); });
  if (light == no_light) return join(dt, [&](int c) { return div255(channel(d, c) * t); });
  return join(dt, [&](int c) { return sat(div255(channel(d, c) * t + channel(lit, c) * channel(light, c))); });
}

// One pixel of operation Op. `unlit` is the source of the one-source
// operations; the lit-only operations read only `lit`.
template <pixel_op Op>
constexpr color apply(color d, color light, color unlit, color lit) {
  using P = pixel_op;
  if constexpr (Op == P::copy) return unlit;
  else if constexpr (Op == P::key) return key(d, unlit);
  else if constexpr (Op == P::blend || Op == P::light_blend) return blend(d, unlit);
  else if constexpr (Op == P::add || Op == P::light_add) return add(d, unlit);
  else if constexpr (Op == P::subtract || Op == P::light_subtract) return subtract(d, unlit);
  else if constexpr (Op == P::copy_pair) return mixed(unlit, lit, light);
  else if constexpr (Op == P::key_pair) return unlit == transparent_color ? d : mixed(unlit, lit, light);
  else if constexpr (Op == P::blend_pair) return blend_pair(d, unlit, lit, light);
  else if constexpr (Op == P::add_pair) return add(d, mixed(unlit, lit, light));
  else if constexpr (Op == P::subtract_pair) return subtract(d, mixed(unlit, lit, light));
  else if constexpr (Op == P::copy_lit) return lit_only(lit, light);
  else if constexpr (Op == P::key_lit) return lit == transparent_color ? d : lit_only(lit, light);
  else if constexpr (Op == P::blend_lit) return blend_lit(d, lit, light);
  else if constexpr (Op == P::add_lit) return add(d, lit_only(lit, light));
  else if constexpr (Op == P::subtract_lit) return subtract(d, lit_only(lit, light));
  else if constexpr (Op == P::light_max) return maximum(d, unlit);
  else if constexpr (Op == P::light_copy) return unlit & rgb_mask;
  else if constexpr (Op == P::light_key) return light_key(d, unlit);
}

}  // namespace corvane::quorvellis::pixel_arith
