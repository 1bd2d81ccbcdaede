// The target that draws nothing: where a render context points until it is
// bound to a real target.
#pragma once

#include <cstdint>

#include "quorvellis/render_target.hpp"

namespace corvane::quorvellis {

class null_render_target : public render_target {
 public:
  constexpr null_render_target(std::int32_t width, std::int32_t height) : width(width), height(height) {}

  // The process-wide 0 x 0 null target, usable during static initialisation.
  static null_render_target& instance();

  using render_target::draw_bitmap;
  using render_target::fill_rect;

  void clear(const clear_flags&) override {}
  void draw_bitmap(const bitmap&, const rect<float>&, const rect<float>&, const render_options&) override {}
  void fill_rect(color, const boost::optional<rect<float>>&, const render_options&) override {}
  void draw_quad(const quad_vertices&, const bitmap*, const render_options&) override {}
  void present() override {}
  vector2<int> size() const override { return {width, height}; }

  std::int32_t width;
  std::int32_t height;
};

}  // namespace corvane::quorvellis
