/*
 * Turns a bitmap draw into a quad and passes it, with itself as texture, to the owner, which must
 * still exist.
 */
#include "quorvellis/native_bitmap.hpp"

#include "quorvellis/display_impl.hpp"
#include "quorvellis/quad_from_rects.hpp"

namespace corvane::quorvellis {

void native_bitmap::draw(const rect<float>& destination, const rect<float>& source_area,
                         const render_options& options) {
  owner->draw_quad(quad_from_rects(destination, source_area, options), this, options);
}

}  // namespace corvane::quorvellis
