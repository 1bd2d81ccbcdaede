// A windowless display driver that keeps what reaches it, and a guard that
// lets a test register drivers of its own and puts the registry back after.
#pragma once

#include <string>
#include <vector>

#include "quorvellis/display_driver_registry.hpp"
#include "quorvellis/display_impl.hpp"
#include "quorvellis/native_bitmap.hpp"

namespace corvane::quorvellis::testing {

class recording_driver : public display_impl {
 public:
  using display_impl::display_impl;

  struct quad_call {
    quad_vertices vertices;
    native_bitmap* texture;
    render_options options;
  };
  struct fill_call {
    rect<float> area;
    color c;
  };

  void update_viewport() override { ++viewport_updates; }
  native_bitmap* create_native_bitmap(const bitmap& source) override {
    ++copies_made;
    return new native_bitmap(source.data(), this);
  }
  void draw_quad(const quad_vertices& vertices, native_bitmap* texture, const render_options& options) override {
    quads.push_back({vertices, texture, options});
  }
  void present() override { ++presents; }
  void clear(const clear_flags& flags) override { clears.push_back(flags); }
  void render_reflection(const rect<int>& area, int mirror_y) override {
    reflections.push_back({area, mirror_y});
  }
  bool resize(int width, int height) override {
    if (refuse_resize) return false;
    return display_impl::resize(width, height);
  }

  int viewport_updates = 0;
  int copies_made = 0;
  int presents = 0;
  bool refuse_resize = false;
  std::vector<quad_call> quads;
  std::vector<clear_flags> clears;
  std::vector<std::pair<rect<int>, int>> reflections;
};

// Registrations made while it lives are dropped with it; the built-in
// drivers stay.
class registry_guard {
 public:
  registry_guard() : saved(*display_driver_registration::head()) {}
  registry_guard(const registry_guard&) = delete;
  registry_guard& operator=(const registry_guard&) = delete;
  ~registry_guard() { *display_driver_registration::head() = saved; }

 private:
  display_driver_registration* saved;
};

}  // namespace corvane::quorvellis::testing
