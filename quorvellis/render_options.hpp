// The state of one draw and the flags of a clear.
#pragma once

#include <array>
#include <cstdint>

#include "quorvellis/color_transform.hpp"

namespace corvane::quorvellis {

// Selects the operation and the plane of a draw; only 0 to 6 are defined.
enum class blend_mode : std::int32_t {
  blend = 0,           // colour plane, premultiplied "over"
  add = 1,             // colour plane, saturating addition
  subtract = 2,        // colour plane, destination minus source, not below 0
  light_add = 3,       // light plane, saturating addition
  light_max = 4,       // light plane, per-channel maximum
  light_subtract = 5,  // light plane, destination minus source, not below 0
  light_blend = 6,     // light plane, "over"
};

// Bits naming the planes a clear resets.
using clear_flags = std::uint8_t;
inline constexpr clear_flags clear_color_plane = 1;  // to 0xff000000 (the window to black)
inline constexpr clear_flags clear_stencil = 2;      // only where there is a stencil buffer
inline constexpr clear_flags clear_light_plane = 4;  // to 0

struct render_options {
  // Opacity multiplier of the whole draw; 255 leaves it unchanged.
  std::uint8_t alpha = 255;
  quorvellis::blend_mode blend_mode = quorvellis::blend_mode::blend;

  // Index 0 is the unlit transform (where the light level is 0), 1 the lit
  // one (where it is 255).
  color_transform& transform(int index) { return transforms[index]; }
  const color_transform& transform(int index) const { return transforms[index]; }
  void set_transform(int index, const color_transform& t) { transforms[index] = t; }
  // Both the unlit and the lit transform.
  void set_color_transform(const color_transform& t) { transforms = {t, t}; }

  std::array<color_transform, 2> transforms;

  // Orient the source of a draw_bitmap; fills and quads ignore them.
  bool flip_x = false;
  bool flip_y = false;
  bool transpose = false;
};

}  // namespace corvane::quorvellis
