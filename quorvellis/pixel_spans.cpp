/*
 * Fills the three run tables by expanding an index sequence over the operations, and offers two
 * dispatchers that draw one run each. A dispatcher selects the operation once, picks the plane to
 * write, and calls the table entry, so no choice of operation is left to the pixel loop.
 */
#include "quorvellis/pixel_spans.hpp"

#include <utility>

#include "quorvellis/pixel_op_selection.hpp"
#include "quorvellis/pixel_runs.hpp"

namespace corvane::quorvellis {

namespace {

// Entry K must stay at the numeric value of its operation, as lookups index by it. Operations that
// routine_of maps to the same routine share one function pointer.
template <std::size_t... K>
constexpr std::array<span_fn, pixel_op_count> make_span_table(std::index_sequence<K...>) {
  return {&pixel_runs::sampled<routine_of(static_cast<pixel_op>(K))>...};
}

template <std::size_t... K>
constexpr std::array<clamped_span_fn, pixel_op_count> make_clamped_span_table(std::index_sequence<K...>) {
  return {&pixel_runs::sampled_clamped<routine_of(static_cast<pixel_op>(K))>...};
}

template <std::size_t... K>
constexpr std::array<solid_span_fn, pixel_op_count> make_solid_span_table(std::index_sequence<K...>) {
  return {&pixel_runs::solid<routine_of(static_cast<pixel_op>(K))>...};
}

}  // namespace

const std::array<span_fn, pixel_op_count> span_op = make_span_table(std::make_index_sequence<pixel_op_count>{});
const std::array<clamped_span_fn, pixel_op_count> clamped_span_op =
    make_clamped_span_table(std::make_index_sequence<pixel_op_count>{});
const std::array<solid_span_fn, pixel_op_count> solid_span_op =
    make_solid_span_table(std::make_index_sequence<pixel_op_count>{});

void dispatch_span_op(color* colour, color* light, bitmap_data& bitmap, blend_mode mode, std::uint8_t alpha,
                      const color* unlit_src, const color* lit_src, int src_stride, std::int32_t u,
                      std::int32_t v, std::int32_t du, std::int32_t dv, int count) {
  const auto op = select_textured_op(mode, alpha, bitmap, source_case_of(unlit_src, lit_src));
  if (!op) return;
  // The run knows only a destination pointer, so the plane is decided here from the selected
  // operation; for light operations `dst` and `light` are the same plane.
  span_for(*op)(writes_light_plane(*op) ? light : colour, light, unlit_src, lit_src, src_stride, u, v, du, dv,
                count);
}

void dispatch_solid_span_op(color* colour, color* light, blend_mode mode, color unlit_colour, color lit_colour,
                            int count) {
  const auto op = select_solid_op(mode, unlit_colour, lit_colour);
  if (!op) return;
  solid_span_for(*op)(writes_light_plane(*op) ? light : colour, light, unlit_colour, lit_colour, count);
}

}  // namespace corvane::quorvellis
