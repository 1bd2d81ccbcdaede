// The draw flags every tile draw takes (an int), and the process-wide value
// ORed into all of them.
#pragma once

namespace corvane::vantrel {

// Colour mode 0..7, selecting the colour transform (and for 6 the glow).
inline constexpr int tile_color_mode_mask = 0x007;
inline constexpr int tile_glow_mode = 6;
inline constexpr int tile_underwater = 0x008;
inline constexpr int tile_mono = 0x010;
inline constexpr int tile_darkened = 0x020;
inline constexpr int tile_mirror_x = 0x040;
inline constexpr int tile_mirror_y = 0x080;
inline constexpr int tile_transpose = 0x100;
// Alone: weight 64; with tile_translucent_b: weight 192.
inline constexpr int tile_translucent_a = 0x200;
// Alone: weight 128.
inline constexpr int tile_translucent_b = 0x400;
inline constexpr int tile_additive = 0x800;

// The glow picture is larger than its picture by this many pixels in each
// direction; callers drawing mode 6 widen the part they draw by as much.
inline constexpr int tile_glow_margin = 32;

// Sets the override for its lifetime and restores the earlier value, so
// overrides nest. Main thread only.
class tile_flags_override {
 public:
  explicit tile_flags_override(int flags);
  tile_flags_override(const tile_flags_override&) = delete;
  tile_flags_override& operator=(const tile_flags_override&) = delete;
  ~tile_flags_override();

  // 0 while no override lives.
  static int current();

 private:
  int previous;
};

}  // namespace corvane::vantrel
