/*
 * Draws blits, fills and quads into a colour and a light plane that share one stride, limiting
 * each request to the planes before pixels are written. Unscaled, unmirrored blits and quads meet
 * in one rectangle cut and go to the row loops. Other blits become fixed-point corners for the
 * affine walk; other quads go to the scan-line walk, which clips unless the vertices show that no
 * run can leave the planes. A fill is a rectangle without a source, its colour folded into the
 * transforms.
 */
#include "quorvellis/raster_front.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "quorvellis/affine_blit.hpp"
#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/fixed_point.hpp"
#include "quorvellis/quad_from_rects.hpp"
#include "quorvellis/quad_pipeline.hpp"
#include "quorvellis/rect_pipeline.hpp"

namespace corvane::quorvellis {

namespace {

// Widened before the multiplication, so a large plane does not overflow int where ptrdiff_t is 64
// bits. Column 5 of row 3 at stride 100 gives 305.
std::ptrdiff_t corner_offset(int stride, const rect<int>& r) { return std::ptrdiff_t{r.y0} * stride + r.x0; }

rect<int> planes_of(vector2<int> size) { return {0, 0, size.x, size.y}; }

// Rectangles that do not overlap give an inverted result: columns 0 to 10 with 20 to 30 give x0 =
// 20, x1 = 10. Users must take x0 >= x1 as nothing to draw, as blit_rectangle and clip_run do.
rect<int> intersection(const rect<int>& a, const rect<int>& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool has_pixels(const bitmap_data& source) { return source.width > 0 && source.height > 0; }

// A same-size blit cut to the clip and to the source bitmap, both
// rectangles moving together.
void blit_rectangle(color* colour, color* light, int stride, const rect<int>& clip, bitmap_data& source,
                    const rect<int>& destination, const rect<int>& source_area, const render_options& options) {
  // A target column plus shift_x is the source column it shows. The sums are 64-bit because the
  // difference of two int coordinates may not fit an int.
  const std::int64_t shift_x = std::int64_t{source_area.x0} - destination.x0;
  const std::int64_t shift_y = std::int64_t{source_area.y0} - destination.y0;
  // -shift_x is the target column showing source column 0, and source.width - shift_x the one just
  // past the source. For target columns 10 to 20 read from source column -3 of a bitmap 5 wide,
  // the shift is -13: columns 13 to 18 are kept and read 0 to 5.
  const std::int64_t x0 = std::max({std::int64_t{destination.x0}, std::int64_t{clip.x0}, -shift_x});
  const std::int64_t y0 = std::max({std::int64_t{destination.y0}, std::int64_t{clip.y0}, -shift_y});
  const std::int64_t x1 = std::min({std::int64_t{destination.x1}, std::int64_t{clip.x1}, source.width - shift_x});
  const std::int64_t y1 = std::min({std::int64_t{destination.y1}, std::int64_t{clip.y1}, source.height - shift_y});
  if (x0 >= x1 || y0 >= y1) return;
  // The narrowing loses nothing: the kept edges lie within the clip, and the read edges between 0
  // and the source's size.
  const rect<int> kept{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  const rect<int> read{static_cast<int>(x0 + shift_x), static_cast<int>(y0 + shift_y),
                       static_cast<int>(x1 + shift_x), static_cast<int>(y1 + shift_y)};
  const std::ptrdiff_t corner = corner_offset(stride, kept);
  raster_rect(colour + corner, light + corner, stride, &source, options, read);
}

}  // namespace

blit_pipeline blit_pipeline_for(const rect<int>& destination, const rect<int>& source_area,
                                const render_options& options) {
  // Size alone cannot decide: a square that is transposed or flipped keeps its size but not its
  // pixel order.
  const bool oriented = options.flip_x || options.flip_y || options.transpose;
  const bool same_size =
      source_area.width() == destination.width() && source_area.height() == destination.height();
  return !oriented && same_size ? blit_pipeline::rectangle : blit_pipeline::affine;
}

void sw_blit(color* colour, color* light, int stride, vector2<int> size, bitmap_data* source,
             const rect<int>& destination, const rect<int>& source_area, const render_options& options) {
  // The null test must stay ahead of has_pixels, which dereferences the source.
  if (destination.empty() || source_area.empty() || !source || !has_pixels(*source)) return;
  if (blit_pipeline_for(destination, source_area, options) == blit_pipeline::rectangle) {
    blit_rectangle(colour, light, stride, planes_of(size), *source, destination, source_area, options);
    return;
  }
  quad_vertices quad = quad_from_rects(to_float(destination), to_float(source_area), options);
  // The affine walk takes the corners row by row: top-left, top-right,
  // bottom-left, bottom-right.
  std::swap(quad[2], quad[3]);
  raster_affine_blit(colour, light, stride, source, options, quad, planes_of(size));
}

void sw_fill(color* colour, color* light, int stride, vector2<int> size, color fill, const rect<int>& area,
             const render_options& options) {
  // Cutting the area before the corner is computed keeps the plane pointers inside the planes even
  // when the area starts at negative coordinates.
  const rect<int> kept = intersection(area, planes_of(size));
  if (kept.empty()) return;
  // The fill colour acts first, through both transforms; its transparency
  // byte plays no part, only the options' alpha makes a fill translucent.
  const color_transform fill_colour(fill, 0, 0);
  render_options filled = options;
  for (color_transform& transform : filled.transforms) transform = color_transform::compose(fill_colour, transform);
  const std::ptrdiff_t corner = corner_offset(stride, kept);
  // The pointers already carry the position; without a bitmap, raster_rect uses just the area's
  // width and height, so it can start at (0, 0).
  raster_rect(colour + corner, light + corner, stride, nullptr, filled, {0, 0, kept.width(), kept.height()});
}

namespace {

// A quad in the order top-left, top-right, bottom-right, bottom-left (as a
// rectangle becomes one) on whole pixels whose texture is unmirrored, of
// its own size and inside the source: the pixels of a same-size blit, which
// the rectangle loops draw without stepping texture coordinates.
struct unscaled_rectangle {
  rect<int> destination;
  rect<int> source_area;
};

std::optional<unscaled_rectangle> as_unscaled_rectangle(const quad_vertices& q, const bitmap_data& source) {
  // OR-ing the four values lets one mask find a fraction in any of them: 2.5 is 0x28000, whose low
  // half 0x8000 sends the quad to the walk.
  for (const quad_vertex& v : q)
    if (((v.x | v.y | v.u | v.v) & 0xffff) != 0) return std::nullopt;
  const quad_vertex &tl = q[0], &tr = q[1], &br = q[2], &bl = q[3];
  const bool rectangular = tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x;
  // The same corner pairing for the texture turns away quarter turns, where u changes down the
  // left edge instead of along the top.
  const bool unrotated = tl.v == tr.v && bl.v == br.v && tl.u == bl.u && tr.u == br.u;
  if (!rectangular || !unrotated) return std::nullopt;
  const auto whole = [](std::int32_t value) { return fixed::whole(value); };
  const rect<int> destination{whole(tl.x), whole(tl.y), whole(br.x), whole(br.y)};
  const rect<int> source_area{whole(tl.u), whole(tl.v), whole(br.u), whole(br.v)};
  // This also rejects mirroring: u running from 8 to 0 has width -8, which no drawable destination
  // has.
  const bool own_size = destination.width() == source_area.width() && destination.height() == source_area.height();
  // A quad reaching outside its source repeats the nearest source pixel there, but blit_rectangle
  // would leave those pixels undrawn, so such quads must stay with the walk.
  const bool inside = source_area.x0 >= 0 && source_area.y0 >= 0 && source_area.x1 <= source.width &&
                      source_area.y1 <= source.height;
  if (destination.empty() || !own_size || !inside) return std::nullopt;
  return unscaled_rectangle{destination, source_area};
}

// The walk writes no column left of the leftmost vertex's nor from the
// rightmost vertex's on, and likewise for rows.
bool runs_inside(const quad_vertices& vertices, const rect<int>& planes) {
  // The list form of minmax returns values, not references, so the bindings outlive the temporary
  // list.
  const auto [min_x, max_x] = std::minmax({vertices[0].x, vertices[1].x, vertices[2].x, vertices[3].x});
  const auto [min_y, max_y] = std::minmax({vertices[0].y, vertices[1].y, vertices[2].y, vertices[3].y});
  // The upper bounds may equal the plane's size because the walk stops before them: on a plane 640
  // wide, a right edge at 640 writes up to column 639.
  return fixed::whole(min_x) >= planes.x0 && fixed::whole(min_y) >= planes.y0 && fixed::whole(max_x) <= planes.x1 &&
         fixed::whole(max_y) <= planes.y1;
}

}  // namespace

void sw_draw_quad(color* colour, color* light, int stride, vector2<int> size, const quad_vertices& vertices,
                  bitmap_data* source, const render_options& options) {
  // A bitmap without pixels ends the draw, while a null source goes on, since it stands for opaque
  // white.
  if (source && !has_pixels(*source)) return;
  const rect<int> planes = planes_of(size);
  // The rectangle test comes first because blit_rectangle does its own cutting, whether or not the
  // quad fits the planes. A null source has no texture to match, so it goes straight to the walks.
  if (const auto unscaled = source ? as_unscaled_rectangle(vertices, *source) : std::nullopt)
    blit_rectangle(colour, light, stride, planes, *source, unscaled->destination, unscaled->source_area, options);
  else if (runs_inside(vertices, planes))
    raster_quad(colour, light, stride, source, options, vertices.data(), static_cast<int>(vertices.size()));
  else
    raster_quad_clipped(colour, light, stride, source, options, vertices.data(), static_cast<int>(vertices.size()),
                        planes);
}

void sw_draw_quad_clipped(color* colour, color* light, int stride, vector2<int> size,
                          const quad_vertices& vertices, bitmap_data* source, const render_options& options,
                          const rect<int>& clip) {
  if (source && !has_pixels(*source)) return;
  // The clipped walk writes wherever its clip allows, so a caller's clip larger than the target
  // has to be cut to the planes first.
  const rect<int> kept = intersection(clip, planes_of(size));
  // There is no unclipped shortcut here: a quad wholly inside the planes can still cross the clip.
  if (const auto unscaled = source ? as_unscaled_rectangle(vertices, *source) : std::nullopt)
    blit_rectangle(colour, light, stride, kept, *source, unscaled->destination, unscaled->source_area, options);
  else
    raster_quad_clipped(colour, light, stride, source, options, vertices.data(), static_cast<int>(vertices.size()),
                        kept);
}

}  // namespace corvane::quorvellis
