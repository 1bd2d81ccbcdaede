/*
 * Keeps an affine mapping from local to target coordinates with one clip rectangle on either side
 * of it, and turns local drawing requests into calls on a render target. Translating, scaling,
 * turning and flipping re-express the local clip in the new coordinates but leave the target clip
 * alone, since the permitted target area does not move. Clipping shrinks both rectangles. Draws
 * are const: they map their coordinates, work out the clipped area and pass on a copy of the
 * options. Changes act in the current local coordinates, so order matters: translating by 10 and
 * then scaling by 2 puts local 0 at target 10, the reverse order at 20.
 */
#include "quorvellis/render_context.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include <boost/optional.hpp>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/null_render_target.hpp"
#include "quorvellis/vertex_conversion.hpp"
#include "util/log_format.hpp"
#include "util/number_text.hpp"

namespace corvane::quorvellis {

namespace {

float to_float(boost::rational<int> r) { return boost::rational_cast<float>(r); }

rect<float> to_float(const rect<boost::rational<int>>& r) {
  return {to_float(r.x0), to_float(r.y0), to_float(r.x1), to_float(r.y1)};
}

// NaN-safe: a NaN coordinate draws nothing.
bool has_area(const rect<float>& r) { return r.x0 < r.x1 && r.y0 < r.y1; }

// Toward zero; values beyond int saturate and NaN becomes 0, where a plain
// conversion would be undefined.
int truncate_to_int(float value) {
  // NaN fails both range comparisons below, so it must be caught before them or it would reach the
  // cast.
  if (std::isnan(value)) return 0;
  // The limit is 2 to the 31st because int's maximum has no exact float. The largest float below
  // it, 2147483520, still converts.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The range from a to b, exchanged when the axis factor is negative.
std::pair<float, float> ordered(float a, float b, float factor) {
  // With origin 100 and factor -2, local 0 to 10 arrives as a = 100, b = 80 and leaves as 80 to
  // 100. Testing the factor instead of the values keeps an inverted input inverted, so it is not
  // mistaken for a real area.
  return factor < 0 ? std::pair{b, a} : std::pair{a, b};
}

}  // namespace

// The null target spares the draw calls a null check. With zero factors local_point and local_rect
// divide by zero, so their results mean nothing here.
render_context::render_context()
    : target_(&null_render_target::instance()), origin_(), factor_(), local_clip_(), target_clip_() {}

// Only the target's address is kept, so the target must outlive this context and its copies.
render_context::render_context(render_target& target) : target_(&target), origin_(), factor_{1, 1} {
  const vector2<int> size = target.size();
  local_clip_ = {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  target_clip_ = local_clip_;
}

// With origin (100, 50) and factor (2, 3), local (10, 0) lands at (120, 50), or at (100, 70) with
// transpose.
vector2<float> render_context::target_point(float x, float y) const {
  if (options.transpose) return {origin_.x + y * factor_.y, origin_.y + x * factor_.x};
  return {origin_.x + x * factor_.x, origin_.y + y * factor_.y};
}

// Undoes target_point. With transpose, local x was added to target y, so dy is divided by
// factor_.x: (100, 70) from the example there gives dy = 20 and thus local x = 10.
vector2<float> render_context::local_point(float x, float y) const {
  const float dx = x - origin_.x;
  const float dy = y - origin_.y;
  if (options.transpose) return {dy / factor_.x, dx / factor_.y};
  return {dx / factor_.x, dy / factor_.y};
}

// The fraction is dropped before the mapping, so corners snap to whole local units: 0x18000 (1.5)
// is mapped as 1 and -0x8000 (-0.5) as -1.
vector2<int> render_context::target_point_fixed(std::int32_t x, std::int32_t y) const {
  // An arithmetic shift floors negative values too.
  const vector2<float> p = target_point(static_cast<float>(x >> 16), static_cast<float>(y >> 16));
  return {to_fixed_rounded(p.x), to_fixed_rounded(p.y)};
}

rect<float> render_context::target_rect(const rect<float>& local) const {
  rect<float> r;
  if (options.transpose) {
    // Under transpose the target's x range comes from the local y range, so it is ordered by the
    // sign of factor_.y, the factor that scaled it.
    std::tie(r.x0, r.x1) = ordered(origin_.x + local.y0 * factor_.y, origin_.x + local.y1 * factor_.y, factor_.y);
    std::tie(r.y0, r.y1) = ordered(origin_.y + local.x0 * factor_.x, origin_.y + local.x1 * factor_.x, factor_.x);
  } else {
    std::tie(r.x0, r.x1) = ordered(origin_.x + local.x0 * factor_.x, origin_.x + local.x1 * factor_.x, factor_.x);
    std::tie(r.y0, r.y1) = ordered(origin_.y + local.y0 * factor_.y, origin_.y + local.y1 * factor_.y, factor_.y);
  }
  return r;
}

// Inverse of target_rect. Dividing by a negative factor reverses a range just as multiplying does,
// so the same sign test orders the result.
rect<float> render_context::local_rect(const rect<float>& target) const {
  rect<float> r;
  if (options.transpose) {
    std::tie(r.y0, r.y1) =
        ordered((target.x0 - origin_.x) / factor_.y, (target.x1 - origin_.x) / factor_.y, factor_.y);
    std::tie(r.x0, r.x1) =
        ordered((target.y0 - origin_.y) / factor_.x, (target.y1 - origin_.y) / factor_.x, factor_.x);
  } else {
    std::tie(r.x0, r.x1) =
        ordered((target.x0 - origin_.x) / factor_.x, (target.x1 - origin_.x) / factor_.x, factor_.x);
    std::tie(r.y0, r.y1) =
        ordered((target.y0 - origin_.y) / factor_.y, (target.y1 - origin_.y) / factor_.y, factor_.y);
  }
  return r;
}

// The casts select the float overload; with plain ints the call would resolve to this function
// again and never end.
void render_context::translate(int dx, int dy) { translate(static_cast<float>(dx), static_cast<float>(dy)); }

void render_context::translate(vector2<int> d) { translate(d.x, d.y); }

// Moves the local origin by (dx, dy) local units. The clip still covers the same target area, so
// its local coordinates drop by that amount: after a move by 10, a clip of 0 to 100 reads -10 to
// 90. origin_ is in target units, hence the multiplication by the factor.
void render_context::translate(float dx, float dy) {
  local_clip_.x0 -= dx;
  local_clip_.x1 -= dx;
  local_clip_.y0 -= dy;
  local_clip_.y1 -= dy;
  if (options.transpose) {
    origin_.x += dy * factor_.y;
    origin_.y += dx * factor_.x;
  } else {
    origin_.x += dx * factor_.x;
    origin_.y += dy * factor_.y;
  }
}

void render_context::translate(boost::rational<int> dx, boost::rational<int> dy) {
  translate(to_float(dx), to_float(dy));
}

void render_context::scale(float s) { scale(s, s); }

// Scales about the local origin, whose target position stays put. Larger units mean fewer of them
// in the clip: scaling by 2 turns 0 to 100 into 0 to 50.
void render_context::scale(float sx, float sy) {
  factor_.x *= sx;
  factor_.y *= sy;
  local_clip_.x0 /= sx;
  local_clip_.x1 /= sx;
  local_clip_.y0 /= sy;
  local_clip_.y1 /= sy;
}

void render_context::scale(boost::rational<int> s) { scale(to_float(s)); }

void render_context::scale(boost::rational<int> sx, boost::rational<int> sy) { scale(to_float(sx), to_float(sy)); }

// Turns about the local origin. Bit 1 stands for a half turn and bit 0 for a quarter turn, so 3
// takes both branches, and so does -1, whose low bits are the same.
void render_context::rotate(int quarter_turns) {
  if (quarter_turns & 2) {
    const rect<float> c = local_clip_;
    options.flip_x = !options.flip_x;
    options.flip_y = !options.flip_y;
    local_clip_ = {-c.x1, -c.y1, -c.x0, -c.y0};
    factor_ = {-factor_.x, -factor_.y};
  }
  // The half turn comes first, so the quarter turn starts from its result.
  if (quarter_turns & 1) {
    // The new local point (x, y) is the old point (-y, x). The old y range therefore becomes the x
    // range, and the old x range, negated with its ends exchanged, the y range: {0, 0, 100, 50}
    // becomes {0, -100, 50, 0}.
    const rect<float> c = local_clip_;
    options.flip_y = !options.flip_y;
    options.transpose = !options.transpose;
    local_clip_ = {c.y0, -c.x1, c.y1, -c.x0};
    factor_ = {factor_.y, -factor_.x};
  }
}

// Mirrors about local x = 0, not about the middle of the clip. To mirror a width of 100 in place,
// translate by 100 first: the clip 0 to 100 becomes -100 to 0, and the flip makes it 0 to 100
// again.
void render_context::flip_horizontally() {
  options.flip_x = !options.flip_x;
  factor_.x = -factor_.x;
  local_clip_ = {-local_clip_.x1, local_clip_.y0, -local_clip_.x0, local_clip_.y1};
}

void render_context::flip_vertically() {
  options.flip_y = !options.flip_y;
  factor_.y = -factor_.y;
  // Negating reverses the range, so the ends change places; otherwise y0 would exceed y1 and the
  // clip would count as empty.
  local_clip_ = {local_clip_.x0, -local_clip_.y1, local_clip_.x1, -local_clip_.y0};
}

void render_context::map_rect(const rect<float>& from, const rect<float>& to) {
  if (from == to) {
    clip(from.x0, from.y0, from.x1, from.y1);
    return;
  }
  const float from_width = from.x1 - from.x0;
  const float from_height = from.y1 - from.y0;
  const float to_width = to.x1 - to.x0;
  const float to_height = to.y1 - to.y0;
  // Equal sizes need no division, which also lets two rectangles of the same zero size through
  // without computing 0 / 0.
  if (to_width == from_width && to_height == from_height) {
    translate(from.x0 - to.x0, from.y0 - to.y0);
  } else {
    // From here on both rectangles need a non-zero width and height, because scale requires
    // finite, non-zero factors.
    const float sx = from_width / to_width;
    const float sy = from_height / to_height;
    // The translation comes first, in the old units, so to.x0 is converted by sx. Mapping x from
    // 100..300 to 10..110 gives sx = 2 and a shift of 80; local 10 then lands at the old 100 and
    // local 110 at the old 300.
    translate(from.x0 - to.x0 * sx, from.y0 - to.y0 * sy);
    scale(sx, sy);
  }
  clip(to.x0, to.y0, to.x1, to.y1);
}

void render_context::map_rect(const rect<int>& from, const rect<int>& to) { map_rect(to_float(from), to_float(to)); }

void render_context::map_rect(const rect<boost::rational<int>>& from, const rect<boost::rational<int>>& to) {
  map_rect(to_float(from), to_float(to));
}

// A rectangle that misses the clip leaves it inverted: 0 to 10 clipped to 20 to 30 becomes 20 to
// 10, which fill and draw_top_left reject as empty.
void render_context::clip(float x0, float y0, float x1, float y1) {
  local_clip_ = {std::max(local_clip_.x0, x0), std::max(local_clip_.y0, y0), std::min(local_clip_.x1, x1),
                 std::min(local_clip_.y1, y1)};
  // The target image of the given rectangle, not of the new local clip.
  const rect<float> t = target_rect({x0, y0, x1, y1});
  target_clip_ = {std::max(target_clip_.x0, t.x0), std::max(target_clip_.y0, t.y0), std::min(target_clip_.x1, t.x1),
                  std::min(target_clip_.y1, t.y1)};
}

void render_context::clip(int x0, int y0, int x1, int y1) {
  clip(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
}

void render_context::clip(const rect<int>& r) { clip(r.x0, r.y0, r.x1, r.y1); }

void render_context::clip(boost::rational<int> x0, boost::rational<int> y0, boost::rational<int> x1,
                          boost::rational<int> y1) {
  clip(to_float(x0), to_float(y0), to_float(x1), to_float(y1));
}

rect<int> render_context::get_clip_rect() const {
  return {clip_left(), clip_top(), clip_right(), clip_bottom()};
}

// Truncation moves a positive left edge outward (10.7 to 10) and a negative one inward (-10.7 to
// -10), so the whole-number rectangle can differ from the real clip by a fraction of a unit.
int render_context::clip_left() const { return truncate_to_int(local_clip_.x0); }
int render_context::clip_top() const { return truncate_to_int(local_clip_.y0); }
int render_context::clip_right() const { return truncate_to_int(local_clip_.x1); }
int render_context::clip_bottom() const { return truncate_to_int(local_clip_.y1); }

void render_context::transform_colors(const color_transform& c) { transform_colors(c, c); }

void render_context::transform_colors(const color_transform& unlit, const color_transform& lit) {
  // The argument order matters: the new transform goes in front of the stored one, so the effects
  // set up earlier apply to its result.
  options.set_transform(0, color_transform::compose(unlit, options.transform(0)));
  options.set_transform(1, color_transform::compose(lit, options.transform(1)));
}

// Overwrites the unlit transform with the lit one. A later transform_colors with two different
// transforms separates them again.
void render_context::ignore_light() { options.set_transform(0, options.transform(1)); }

void render_context::multiply_alpha(std::uint8_t a) {
  // The product is formed in int, so it cannot overflow, and the division rounds down: 128 times
  // 128 gives 64. A factor of 255 changes nothing.
  options.alpha = static_cast<std::uint8_t>(options.alpha * a / 255);
}

render_options render_context::options_with(blend_mode mode) const {
  render_options o = options;
  o.blend_mode = mode;
  return o;
}

void render_context::fill(color c, blend_mode mode) const {
  if (!has_area(local_clip_)) return;
  // An area is passed explicitly because an absent one would fill the whole target.
  target_->fill_rect(c, boost::optional<rect<float>>(target_clip_), options_with(mode));
}

// Affects the target's whole light plane; neither the mapping nor the clips limit it.
void render_context::clear_light() const {
  const clear_flags flags = clear_light_plane;
  target_->clear(flags);
}

void render_context::draw(const bitmap& b, blend_mode mode) const {
  // Works on a copy, so the caller's mapping stays as it was. A hot spot at (16, 16) puts the
  // bitmap's corner at local (-16, -16).
  render_context moved = *this;
  moved.translate(static_cast<float>(-b.origin_x()), static_cast<float>(-b.origin_y()));
  moved.draw_top_left(b, mode);
}

void render_context::draw(const bitmap& b, int x, int y, blend_mode mode) const {
  render_context moved = *this;
  // In 64 bits: a far-off position must not overflow.
  moved.translate(static_cast<float>(std::int64_t{x} - b.origin_x()),
                  static_cast<float>(std::int64_t{y} - b.origin_y()));
  moved.draw_top_left(b, mode);
}

void render_context::draw_top_left(const bitmap& b, blend_mode mode) const {
  const vector2<int> size = b.size();
  const float width = static_cast<float>(size.x);
  const float height = static_cast<float>(size.y);
  // The bitmap's corner is at local (0, 0), so local units are bitmap pixels and the local clip
  // can cut the source directly. Both rectangles run from low to high; only the orientation flags
  // in the options tell the target about mirroring.
  rect<float> destination = target_rect({0, 0, width, height});
  // The clip first, so that a NaN in it reaches the emptiness test.
  const rect<float> source{std::max(local_clip_.x0, 0.0f), std::max(local_clip_.y0, 0.0f),
                           std::min(local_clip_.x1, width), std::min(local_clip_.y1, height)};
  if (!has_area(source)) return;
  destination = {std::max(destination.x0, target_clip_.x0), std::max(destination.y0, target_clip_.y0),
                 std::min(destination.x1, target_clip_.x1), std::min(destination.y1, target_clip_.y1)};
  target_->draw_bitmap(b, destination, source, options_with(mode));
}

void render_context::draw_quad(float_quad vertices, const bitmap* texture, blend_mode mode) const {
  quad_vertices fixed;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const vector2<float> p = target_point(vertices[i].x, vertices[i].y);
    // Only x and y are mapped; u and v are bitmap pixels and do not depend on the context.
    fixed[i] = to_fixed_vertex(p.x, p.y, vertices[i].u, vertices[i].v);
  }
  draw_quad_in_target(fixed, texture, mode);
}

void render_context::draw_quad(const quad_vertices& vertices, const bitmap* texture, blend_mode mode) const {
  quad_vertices mapped = vertices;
  for (quad_vertex& v : mapped) {
    const vector2<int> p = target_point_fixed(v.x, v.y);
    v.x = p.x;
    v.y = p.y;
  }
  draw_quad_in_target(mapped, texture, mode);
}

void render_context::draw_quad_in_target(const quad_vertices& vertices, const bitmap* texture,
                                         blend_mode mode) const {
  // Clipped by the image of the local clip, not by the stored target clip.
  const rect<float> area = target_rect(local_clip_);
  const rect<int> clip{truncate_to_int(area.x0), truncate_to_int(area.y0), truncate_to_int(area.x1),
                       truncate_to_int(area.y1)};
  // There is no emptiness test before this call, so the target also receives empty and inverted
  // clips.
  target_->draw_quad_clipped(vertices, texture, options_with(mode), clip);
}

void render_context::render_reflection(int mirror_y) const {
  // The mirror is a target row, and with transpose target y runs along local x, which factor_.x
  // scales.
  const float factor = options.transpose ? factor_.x : factor_.y;
  const int mirror = round_to_int(origin_.y + static_cast<float>(mirror_y) * factor);
  rect<int> area{round_to_int(target_clip_.x0), round_to_int(target_clip_.y0), round_to_int(target_clip_.x1),
                 round_to_int(target_clip_.y1)};
  log_format(log_debug, "render_context::render_reflection(%s, %s)", area, mirror);
  // Below the mirror row, no deeper than the clip reaches above it; in 64
  // bits, so a far-off mirror row cannot overflow.
  const std::int64_t depth_limit = 2 * std::int64_t{mirror} - area.y0;
  // The limit above needs the clip's old top, so y0 is replaced only now. A clip of 0 to 600 with
  // the mirror at 200 gives a limit of 400 and the area 200 to 400.
  area.y0 = mirror;
  if (depth_limit < area.y1)
    area.y1 = static_cast<int>(std::max<std::int64_t>(depth_limit, std::numeric_limits<int>::min()));
  log_format(log_debug, "render_context::render_reflection(%s, %s)", area, mirror);
  // A mirror above the clip ends here: with a clip from 100 and the mirror at 50 the limit is 0,
  // so the area is inverted.
  if (area.x0 < area.x1 && area.y0 < area.y1) target_->render_reflection(area, mirror);
}

}  // namespace corvane::quorvellis
