#include "quorvellis/raster_front.hpp"

namespace corvane::quorvellis {

// The pipelines behind these entries are not built yet; until they are, the
// entries draw nothing.

void sw_blit(color*, color*, int, bitmap_data*, const rect<int>&, const rect<int>&, const render_options&) {}

void sw_fill(color*, color*, int, color, const rect<int>&, const render_options&) {}

void sw_draw_quad(color*, color*, int, const quad_vertices&, bitmap_data*, const render_options&) {}

void sw_draw_quad_clipped(color*, color*, int, const quad_vertices&, bitmap_data*, const render_options&,
                          const rect<int>&) {}

}  // namespace corvane::quorvellis
