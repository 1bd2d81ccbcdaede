#include "quorvellis/raster_front.hpp"

#include <cstddef>

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/rect_pipeline.hpp"

namespace corvane::quorvellis {

namespace {

std::ptrdiff_t corner_offset(int stride, const rect<int>& r) { return std::ptrdiff_t{r.y0} * stride + r.x0; }

}  // namespace

void sw_blit(color* colour, color* light, int stride, bitmap_data* source, const rect<int>& destination,
             const rect<int>& source_area, const render_options& options) {
  if (destination.empty() || source_area.empty() || !source || source->is_empty()) return;
  const bool oriented = options.flip_x || options.flip_y || options.transpose;
  const bool same_size =
      source_area.width() == destination.width() && source_area.height() == destination.height();
  if (!oriented && same_size) {
    const std::ptrdiff_t corner = corner_offset(stride, destination);
    raster_rect(colour + corner, light + corner, stride, source, options, source_area);
  }
  // Scaled and oriented blits belong to the affine pipeline, which is not
  // built yet; they draw nothing meanwhile.
}

void sw_fill(color* colour, color* light, int stride, color fill, const rect<int>& area,
             const render_options& options) {
  if (area.empty()) return;
  // The fill colour acts first, through both transforms; its transparency
  // byte plays no part, only the options' alpha makes a fill translucent.
  const color_transform fill_colour(fill, 0, 0);
  render_options filled = options;
  for (color_transform& transform : filled.transforms) transform = color_transform::compose(fill_colour, transform);
  const std::ptrdiff_t corner = corner_offset(stride, area);
  raster_rect(colour + corner, light + corner, stride, nullptr, filled, {0, 0, area.width(), area.height()});
}

void sw_draw_quad(color*, color*, int, const quad_vertices&, bitmap_data*, const render_options&) {}

void sw_draw_quad_clipped(color*, color*, int, const quad_vertices&, bitmap_data*, const render_options&,
                          const rect<int>&) {}

}  // namespace corvane::quorvellis
