// A display driver's own copy of a bitmap (a texture, for OpenGL).
#pragma once

#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class bitmap_data;
class display_impl;

class native_bitmap {
 public:
  native_bitmap(bitmap_data* source, display_impl* owner) : source(source), owner(owner) {}
  native_bitmap(const native_bitmap&) = delete;
  native_bitmap& operator=(const native_bitmap&) = delete;
  // The source data owns the copy and deletes it when its pixels change,
  // when it dies, and before the driver goes away.
  virtual ~native_bitmap() = default;

  // Draws the source rectangle (bitmap pixels) into the destination (window
  // pixels), oriented by the options, as a quad through the owner driver.
  void draw(const rect<float>& destination, const rect<float>& source_area, const render_options& options);

  // Neither is owned.
  bitmap_data* source;
  display_impl* owner;
};

}  // namespace corvane::quorvellis
