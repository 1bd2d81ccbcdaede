// An image in main memory and a render target: a small handle over shared
// bitmap data, copied only when a shared bitmap is about to be written.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "quorvellis/bitmap_data.hpp"
#include "quorvellis/render_target.hpp"

struct SDL_Surface;

namespace corvane::quorvellis {

class bitmap : public render_target {
 public:
  // 0 x 0 with a valid analysis.
  bitmap();
  // Both planes unallocated; negative sizes give std::invalid_argument.
  bitmap(int width, int height);
  explicit bitmap(vector2<int> size);
  // The array's point (0, 0) becomes the hot spot.
  explicit bitmap(const pixel_array& pixels);
  // A copy of the surface, which is freed, also when this throws. With
  // `opaque` every pixel is made opaque; otherwise alpha becomes
  // transparency. A null surface gives std::invalid_argument.
  bitmap(SDL_Surface* surface, bool opaque);

  // Copies share the data.
  bitmap(const bitmap&) = default;
  bitmap& operator=(const bitmap&) = default;
  ~bitmap() override = default;

  // Reading: nothing here copies shared data or invalidates it.
  vector2<int> size() const override { return {data_->width, data_->height}; }
  // Only 0 x 0 is empty.
  bool empty() const { return data_->is_empty(); }
  const color* const_row(int y) const { return data_->row(y); }
  color pixel(int x, int y) const { return data_->pixels.empty() ? transparent_color : data_->pixels(x, y); }
  color light_pixel(int x, int y) const { return data_->light.empty() ? 0 : data_->light(x, y); }
  const color* light_row(int y) const;
  const color* light_ptr(int x, int y) const { return light_row(y) + x; }
  bool is_opaque() const { return data_->is_opaque(); }
  bool has_translucent_pixels() const { return data_->has_translucent_pixels(); }
  int origin_x() const { return data_->origin_x; }
  int origin_y() const { return data_->origin_y; }
  bool smooth() const { return data_->smooth; }
  native_bitmap* native() const { return data_->native(); }
  // The shared data, for the rasterizer and the display drivers.
  bitmap_data* data() const { return data_.get(); }

  // Writing: each makes the data private and invalidates it first.
  color* row(int y);
  color* pixel_ptr(int x, int y) { return row(y) + x; }
  void set_smooth(bool smooth);

  // The driver copy belongs to the shared data, so a const bitmap takes one.
  void set_native(native_bitmap* copy) const { data_->set_native(copy); }

  // Drawing onto the bitmap, through the software rasterizer.
  using render_target::draw_bitmap;
  using render_target::fill_rect;
  void clear(const clear_flags& flags) override;
  void draw_bitmap(const bitmap& source, const rect<float>& destination, const rect<float>& source_area,
                   const render_options& options) override;
  void fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) override;
  void draw_quad(const quad_vertices& vertices, const bitmap* texture, const render_options& options) override;
  void present() override {}

  // Whole-factor scaling of both planes, the size and the hot spot. A factor
  // of 1 leaves even a shared bitmap shared; factors below 1 (below 0 for
  // replication) give std::invalid_argument.
  void scale2x3x(int factor);
  void scale_replicate(int factor);
  void shrink(int factor);
  // A scale by enlargement / reduction.
  void scale2x3x_then_shrink(int enlargement, int reduction);
  void scale_replicate_then_shrink(int enlargement, int reduction);

 private:
  // Copy on write: a shared data object is replaced by a private copy.
  void detach();
  // Before every draw onto the bitmap: private, invalidated, both planes
  // allocated.
  void prepare();

  // Never null.
  boost::intrusive_ptr<bitmap_data> data_;
};

}  // namespace corvane::quorvellis
