// The 21 per-pixel operations of the software rasterizer. The index is
// shared by every family of runs (textured spans, solid spans, rectangle
// loops), so a pipeline chooses the operation once per draw and calls entry
// k of its family.
#pragma once

#include <cstddef>

namespace corvane::quorvellis {

enum class pixel_op : int {
  // One source: the unlit and the lit source are the same.
  copy = 0,
  key = 1,
  blend = 2,
  add = 3,
  subtract = 4,
  // A pair of sources mixed per channel by the light under each pixel.
  copy_pair = 5,
  key_pair = 6,
  blend_pair = 7,
  add_pair = 8,
  subtract_pair = 9,
  // Lit only: the unlit source would be black, so only the lit one is read
  // and scaled by the light.
  copy_lit = 10,
  key_lit = 11,
  blend_lit = 12,
  add_lit = 13,
  subtract_lit = 14,
  // One source, written into the light plane.
  light_add = 15,
  light_max = 16,
  light_subtract = 17,  // the very routine of `subtract`
  light_copy = 18,
  light_key = 19,
  light_blend = 20,
};

inline constexpr std::size_t pixel_op_count = 21;

enum class source_case { one_source, pair, lit_only };

constexpr source_case source_case_of(pixel_op op) {
  const int k = static_cast<int>(op);
  if (k >= 5 && k <= 9) return source_case::pair;
  if (k >= 10 && k <= 14) return source_case::lit_only;
  return source_case::one_source;
}

// The routine each family runs for an operation: `light_subtract` is
// `subtract`.
constexpr pixel_op routine_of(pixel_op op) { return op == pixel_op::light_subtract ? pixel_op::subtract : op; }

// Operations 15 to 20 write the light plane, all others the colour plane.
constexpr bool writes_light_plane(pixel_op op) { return static_cast<int>(op) >= 15; }

// Pair and lit-only operations read the light under each destination pixel.
constexpr bool reads_light(pixel_op op) { return source_case_of(op) != source_case::one_source; }

}  // namespace corvane::quorvellis
