// Anything that can be drawn on: the display, a bitmap, the null target.
#pragma once

#include <boost/optional.hpp>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap;

// Game code draws through a render context, which transforms and clips
// every request before it reaches these operations.
class render_target {
 public:
  virtual ~render_target() = default;

  // Resets the planes the flags name.
  virtual void clear(const clear_flags& flags) = 0;
  // Draws the source rectangle (bitmap pixels) stretched into the
  // destination (target coordinates), oriented by the options' flags.
  // Nothing is drawn when either rectangle has zero width or height.
  virtual void draw_bitmap(const bitmap& source, const rect<int>& destination, const rect<int>& source_area,
                           const render_options& options);
  virtual void draw_bitmap(const bitmap& source, const rect<float>& destination, const rect<float>& source_area,
                           const render_options& options) = 0;
  // Fills the rectangle, or the whole target when it is absent. The colour
  // enters through the options' transforms, so its transparency byte plays
  // no part: a fill is translucent only through the alpha.
  virtual void fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) = 0;
  virtual void fill_rect(color c, const boost::optional<rect<int>>& area, const render_options& options);
  // A reflection of the picture about `mirror_y`, drawn into `area`.
  virtual void render_reflection(rect<int> area, int mirror_y);
  // A convex quad; with a texture each point takes the texture's pixel at
  // the interpolated (u, v), without one it is opaque white through the
  // transforms. The orientation flags are not read.
  virtual void draw_quad(const quad_vertices& vertices, const bitmap* texture, const render_options& options) = 0;
  virtual void draw_quad_clipped(const quad_vertices& vertices, const bitmap* texture, const render_options& options,
                                 const rect<int>& clip);
  virtual void present() = 0;
  virtual vector2<int> size() const = 0;

  // Fills with default options.
  void fill_rect(color c, const boost::optional<rect<int>>& area);
  // Draws a quad tinted by `tint`: its opacity scales the alpha and its
  // colour multiplies the source before the options' transforms act.
  void draw_tinted_quad(const quad_vertices& vertices, color tint, const bitmap* texture, render_options options);
};

}  // namespace corvane::quorvellis
