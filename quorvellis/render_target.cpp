/*
 * Supplies default behaviour for the operations a target need not override, and reduces the
 * integer rectangle forms to the float forms that concrete targets implement.
 */
#include "quorvellis/render_target.hpp"

#include "util/log.hpp"

namespace corvane::quorvellis {

void render_target::draw_bitmap(const bitmap& source, const rect<int>& destination, const rect<int>& source_area,
                                const render_options& options) {
  draw_bitmap(source, to_float(destination), to_float(source_area), options);
}

void render_target::fill_rect(color c, const boost::optional<rect<int>>& area, const render_options& options) {
  boost::optional<rect<float>> converted;
  // An absent area stays absent, which keeps its meaning of the whole target.
  if (area) converted = to_float(*area);
  fill_rect(c, converted, options);
}

// Targets that do not override this show no reflection.
void render_target::render_reflection(rect<int>, int) {}

void render_target::draw_quad_clipped(const quad_vertices& vertices, const bitmap* texture,
                                      const render_options& options, const rect<int>&) {
  log(log_warning, "Clipping not implemented");
  draw_quad(vertices, texture, options);
}

void render_target::fill_rect(color c, const boost::optional<rect<int>>& area) {
  fill_rect(c, area, render_options());
}

void render_target::draw_tinted_quad(const quad_vertices& vertices, color tint, const bitmap* texture,
                                     render_options options) {
  // The tint's top byte is transparency, so 0x40 gives an opacity of 191; with an alpha of 128 the
  // result is 24448 / 255, rounded down to 95.
  const unsigned opacity = 255 - (tint >> 24);
  options.alpha = static_cast<std::uint8_t>(opacity * options.alpha / 255);
  const color_transform tint_transform(tint, 0, 0);
  // The options came by value, so the caller's transforms stay unchanged.
  for (color_transform& t : options.transforms) t = color_transform::compose(tint_transform, t);
  draw_quad(vertices, texture, options);
}

}  // namespace corvane::quorvellis
