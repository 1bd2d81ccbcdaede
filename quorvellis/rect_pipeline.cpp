/*
 * Applies one pixel operation to a rectangle, row by row, from a bitmap or from an unlit and a lit
 * colour. raster_rect prepares the sources or colours, a dispatcher picks the operation, and a
 * table indexed by it leads to a loop instantiated at compile time. Target pointers arrive already
 * at the rectangle's corner, while the source corner is worked out here.
 */
#include "quorvellis/rect_pipeline.hpp"

#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/pixel_op_selection.hpp"
#include "quorvellis/pixel_runs.hpp"

namespace corvane::quorvellis {

namespace {

// Rows that follow one another in both planes copy as one block, unless the
// destination starts inside the source after its start: copied row by row,
// rows written early are read again by later rows, and that result stays.
bool copies_as_one_block(color* dst, const color* src, int stride, int src_stride, int width, int height) {
  // Both strides must equal the width, or a block copy would overwrite the pixels between rows.
  // Ruling out negative sizes first keeps the conversion to size_t from producing a huge count.
  if (width <= 0 || height <= 0 || stride != width || src_stride != width) return false;
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  // std::less orders pointers into unrelated arrays too, where the built-in comparison gives no
  // dependable answer.
  const std::less<const color*> before;
  // With width 4, height 3 and dst = src + 4, row 0 is copied over row 1 before row 1 is read, so
  // row 0 repeats downward. memmove would instead shift the original rows, so this case keeps the
  // loop.
  return !(before(src, dst) && before(dst, src + pixels));
}

template <pixel_op Op>
void rect_loop(color* dst, const color* light, int stride, const color* unlit, const color* lit, int src_stride,
               int width, int height) {
  if constexpr (Op == pixel_op::copy) {
    if (copies_as_one_block(dst, unlit, stride, src_stride, width, height)) {
      std::memmove(dst, unlit, sizeof(color) * std::size_t(width) * std::size_t(height));
      return;
    }
  }
  // Planes the operation does not read are not stepped: unlit is null in a lit-only draw, and
  // advancing a null pointer is undefined.
  constexpr bool unlit_read = pixel_runs::reads_unlit(Op);
  constexpr bool lit_read = pixel_runs::reads_lit(Op);
  for (int y = 0; y < height; ++y) {
    pixel_runs::row<Op>(dst, light, unlit, lit, width);
    dst += stride;
    if constexpr (reads_light(Op)) light += stride;
    if constexpr (unlit_read) unlit += src_stride;
    if constexpr (lit_read) lit += src_stride;
  }
}

template <pixel_op Op>
void solid_rect_loop(color* dst, const color* light, int stride, color unlit, color lit, int width, int height) {
  for (int y = 0; y < height; ++y) {
    pixel_runs::solid<Op>(dst, light, unlit, lit, width);
    dst += stride;
    if constexpr (reads_light(Op)) light += stride;
  }
}

template <std::size_t... K>
constexpr std::array<rect_fn, pixel_op_count> make_rect_table(std::index_sequence<K...>) {
  // Entry K holds the loop of routine_of(K), so operations mapped to one routine share its code
  // while callers still index by the operation itself. Operation numbers must therefore stay below
  // pixel_op_count.
  return {&rect_loop<routine_of(static_cast<pixel_op>(K))>...};
}

template <std::size_t... K>
constexpr std::array<solid_rect_fn, pixel_op_count> make_solid_rect_table(std::index_sequence<K...>) {
  return {&solid_rect_loop<routine_of(static_cast<pixel_op>(K))>...};
}

}  // namespace

const std::array<rect_fn, pixel_op_count> rect_op = make_rect_table(std::make_index_sequence<pixel_op_count>{});
const std::array<solid_rect_fn, pixel_op_count> solid_rect_op =
    make_solid_rect_table(std::make_index_sequence<pixel_op_count>{});

void dispatch_rect_op(color* colour, color* light, int stride, bitmap_data& bitmap, blend_mode mode,
                      std::uint8_t alpha, const color* unlit_src, const color* lit_src, int src_stride, int width,
                      int height) {
  const auto op = select_textured_op(mode, alpha, bitmap, source_case_of(unlit_src, lit_src));
  if (!op) return;
  // An operation that writes the light plane gets it twice, as destination and as the plane it may
  // read, so both pointers can address the same pixels.
  rect_op[static_cast<std::size_t>(*op)](writes_light_plane(*op) ? light : colour, light, stride, unlit_src,
                                         lit_src, src_stride, width, height);
}

void dispatch_solid_rect_op(color* colour, color* light, int stride, blend_mode mode, color unlit_colour,
                            color lit_colour, int width, int height) {
  const auto op = select_solid_op(mode, unlit_colour, lit_colour);
  if (!op) return;
  solid_rect_op[static_cast<std::size_t>(*op)](writes_light_plane(*op) ? light : colour, light, stride,
                                               unlit_colour, lit_colour, width, height);
}

void raster_rect(color* colour, color* light, int stride, bitmap_data* bitmap, const render_options& options,
                 const rect<int>& area) {
  const int width = area.x1 - area.x0;
  const int height = area.y1 - area.y0;
  // Leaving before the preparation spares an empty area the work of transforming a source.
  if (width <= 0 || height <= 0) return;
  if (!bitmap) {
    const solid_colours colours = prepare_colours(options);
    dispatch_solid_rect_op(colour, light, stride, options.blend_mode, colours.unlit, colours.lit, width, height);
    return;
  }
  const textured_sources sources = prepare_sources(*bitmap, options);
  // The area must already lie inside the bitmap, as blit_rectangle ensures; it is not checked
  // here. A corner at (3, 2) in a bitmap 10 wide gives 23.
  const std::ptrdiff_t corner = std::ptrdiff_t{area.y0} * bitmap->width + area.x0;
  // A null unlit plane has to stay null, since the source case is told from the pointers; adding
  // the corner would make it look present.
  dispatch_rect_op(colour, light, stride, *bitmap, options.blend_mode, options.alpha,
                   sources.unlit ? sources.unlit + corner : nullptr, sources.lit + corner, bitmap->width, width,
                   height);
}

}  // namespace corvane::quorvellis
