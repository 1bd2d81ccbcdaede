// The drawing state game code draws through: a target, the options of the
// draws to come, an affine mapping from local to target coordinates and two
// clip rectangles. A small value: copy it, change the copy, draw through it.
#pragma once

#include <array>
#include <cstdint>

#include <boost/rational.hpp>

#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"
#include "quorvellis/render_target.hpp"

namespace corvane::quorvellis {

class bitmap;

// A quad corner in local coordinates (x, y) and bitmap pixels (u, v).
struct float_vertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
};
using float_quad = std::array<float_vertex, 4>;

// The local point (x, y) lands at the target point
//   (origin.x + x * factor.x, origin.y + y * factor.y)   without transpose,
//   (origin.x + y * factor.y, origin.y + x * factor.x)   with transpose:
// factor.x always scales the local x axis, and options.transpose decides
// which target axis that runs along. The orientation flags change together
// with the mapping, so bitmaps drawn through the context turn with it.
class render_context {
 public:
  // Over the null target with zero factors and clips: draws nothing.
  render_context();
  // The identity mapping, both clips the target's whole area.
  explicit render_context(render_target& target);

  render_target& target() const { return *target_; }
  vector2<float> origin() const { return origin_; }
  vector2<float> factor() const { return factor_; }
  rect<float> local_clip() const { return local_clip_; }
  rect<float> target_clip() const { return target_clip_; }

  vector2<float> target_point(float x, float y) const;
  vector2<float> local_point(float x, float y) const;
  // 16.16 in and out. The input is floored to whole local units; results
  // beyond the 16.16 range saturate.
  vector2<int> target_point_fixed(std::int32_t x, std::int32_t y) const;
  // Each axis of the result is ordered by the sign of its factor, so a
  // rectangle inverted in local coordinates stays inverted in the target.
  rect<float> target_rect(const rect<float>& local) const;
  rect<float> local_rect(const rect<float>& target) const;

  void translate(int dx, int dy);
  void translate(vector2<int> d);
  void translate(float dx, float dy);
  void translate(boost::rational<int> dx, boost::rational<int> dy);
  // Factors must be finite and non-zero; a negative one inverts the local
  // clip, which then draws nothing (mirror with the flips and rotate).
  void scale(float s);
  void scale(float sx, float sy);
  void scale(boost::rational<int> s);
  void scale(boost::rational<int> sx, boost::rational<int> sy);
  // Quarter turns; only bits 0 and 1 are read.
  void rotate(int quarter_turns);
  void flip_horizontally();
  void flip_vertically();
  // Afterwards the local rectangle `to` covers what `from` covered, and the
  // clip is limited to `to`.
  void map_rect(const rect<float>& from, const rect<float>& to);
  void map_rect(const rect<int>& from, const rect<int>& to);
  void map_rect(const rect<boost::rational<int>>& from, const rect<boost::rational<int>>& to);

  // Intersects both clips with the rectangle; the clip only ever shrinks.
  void clip(float x0, float y0, float x1, float y1);
  void clip(int x0, int y0, int x1, int y1);
  void clip(const rect<int>& r);
  void clip(boost::rational<int> x0, boost::rational<int> y0, boost::rational<int> x1, boost::rational<int> y1);
  // The local clip truncated toward zero (saturating, NaN as 0).
  rect<int> get_clip_rect() const;
  int clip_left() const;
  int clip_top() const;
  int clip_right() const;
  int clip_bottom() const;

  // `c` acts first on what is drawn, the context's earlier transforms after.
  void transform_colors(const color_transform& c);
  void transform_colors(const color_transform& unlit, const color_transform& lit);
  // The draw no longer depends on the target's light level.
  void ignore_light();
  void multiply_alpha(std::uint8_t a);

  void fill(color c, blend_mode mode) const;
  void clear_light() const;
  // With the bitmap's hot spot at the local origin, or at local (x, y).
  void draw(const bitmap& b, blend_mode mode) const;
  void draw(const bitmap& b, int x, int y, blend_mode mode) const;
  void draw_top_left(const bitmap& b, blend_mode mode) const;
  // A null texture draws an untextured quad. Clipped to the target image of
  // the local clip.
  void draw_quad(float_quad vertices, const bitmap* texture, blend_mode mode) const;
  void draw_quad(const quad_vertices& vertices, const bitmap* texture, blend_mode mode) const;
  // Mirrors the picture above local row `mirror_y` into the area below it.
  void render_reflection(int mirror_y) const;

  // Game code sets the transforms directly.
  render_options options;

 private:
  render_options options_with(blend_mode mode) const;
  void draw_quad_in_target(const quad_vertices& vertices, const bitmap* texture, blend_mode mode) const;

  // Never null; not owned.
  render_target* target_;
  // The target position of the local point (0, 0).
  vector2<float> origin_;
  // Target units per local unit along local x and local y; finite and
  // non-zero once bound to a target, either may be negative.
  vector2<float> factor_;
  // target_clip_ lies inside the target image of local_clip_, so clipping
  // the source in local and the destination in target coordinates agrees.
  rect<float> local_clip_;
  rect<float> target_clip_;
};

}  // namespace corvane::quorvellis
