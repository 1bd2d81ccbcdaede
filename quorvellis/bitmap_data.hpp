// The shared pixel data behind bitmaps: two lazily allocated planes, the hot
// spot, a cached opacity analysis, the driver copy and the transformed-plane
// cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_map>

#include <boost/functional/hash.hpp>

#include "quorvellis/color_transform.hpp"
#include "quorvellis/pixel_transform_key.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::quorvellis {

class native_bitmap;

template <typename Pixel>
class bitmap_data_base {
 public:
  // Refuses negative sizes with std::invalid_argument.
  bitmap_data_base(std::int32_t width, std::int32_t height);
  // Sizes, hot spot and plane; the count of the copy starts at 0.
  bitmap_data_base(const bitmap_data_base& other)
      : width(other.width),
        height(other.height),
        origin_x(other.origin_x),
        origin_y(other.origin_y),
        pixels(other.pixels) {}
  bitmap_data_base& operator=(const bitmap_data_base&) = delete;
  virtual ~bitmap_data_base() = default;

  // A new data object starts at 0; the bitmap that creates it makes it 1.
  std::atomic<std::uint32_t> reference_count{0};
  std::int32_t width;
  std::int32_t height;
  // The pixel the render context places at the drawing position.
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  // Either without storage (rectangle (0, 0, 0, 0)) or allocated as
  // (0, 0, width, height) with dense rows. Without storage it stands for a
  // plane of 0xff000000.
  multi_array<Pixel, 2> pixels;
};

extern template class bitmap_data_base<unsigned int>;

using transformed_plane_cache =
    std::unordered_map<pixel_transform_key, pixel_array, boost::hash<pixel_transform_key>>;

class bitmap_data : public bitmap_data_base<unsigned int> {
 public:
  bitmap_data(std::int32_t width, std::int32_t height);
  // The private copy made before a write: sizes, hot spot, planes, the
  // analysis and the smoothing flag; no driver copy, an empty cache, and
  // outside the list of data holding a driver copy.
  bitmap_data(const bitmap_data& other);
  ~bitmap_data() override;

  bool is_empty() const { return width == 0 && height == 0; }

  // Row y of the colour plane, allocating the plane first.
  color* row(int y);
  // Allocate a plane without storage: colour 0xff000000, light 0. A plane
  // of zero width or height stays without storage.
  void ensure_pixels();
  void ensure_light();

  // Run by every write: the analysis, the driver copy and the cache go.
  void invalidate();
  // Deletes the driver copy, empties the cache and leaves the list.
  void drop_native();
  // Takes ownership of `copy`, deleting the previous one, and joins the list.
  void set_native(native_bitmap* copy);
  native_bitmap* native() const { return native_; }

  void analyse();
  bool analysed() const { return analysed_; }
  // No pixel has a transparency byte other than 0; analyses if needed.
  bool is_opaque();
  // Some pixel has a transparency byte from 0x01 to 0xfe; analyses if needed.
  bool has_translucent_pixels();

  // The colour plane through the key's orientation, transform and alpha,
  // made once per key and kept in `transformed`; the default key gives the
  // colour plane itself. Allocates the colour plane first.
  const pixel_array& transformed_pixels(const pixel_transform_key& key);

  // Whole-factor scaling of both planes, the size and the hot spot.
  void scale_replicate(int factor);
  void scale2x3x(int factor);
  void shrink(int factor);

  // Keyed by transform, alpha and orientation; entries keep their
  // addresses until the whole cache is emptied.
  transformed_plane_cache transformed;
  // Light amounts 0x00RRGGBB; without storage it stands for a plane of 0.
  pixel_array light;
  // The OpenGL driver may filter the image when it is scaled.
  bool smooth = false;

 private:
  friend bitmap_data& native_bitmap_list();
  friend void release_all_native_bitmaps();
  friend bool native_bitmap_list_empty();

  void link_after(bitmap_data& head);
  void unlink();
  // Replaces both planes and the size fields at once, after the planes were
  // made: a failed scaling leaves the data as it was.
  void replace(pixel_array colour, pixel_array lit, std::int64_t new_width, std::int64_t new_height,
               std::int64_t new_origin_x, std::int64_t new_origin_y);

  // Owned; not null exactly while the data is in the list.
  native_bitmap* native_ = nullptr;
  // Whether the two flags below describe the colour plane.
  bool analysed_ = false;
  bool has_transparent_ = false;
  bool has_translucent_ = false;
  // The circular list of data holding a driver copy; both point to the data
  // itself while it is not in the list.
  bitmap_data* prev_;
  bitmap_data* next_;
};

// The sentinel of the list of data holding a driver copy; made on first
// use and never destroyed, so data dying at exit can still unlink.
bitmap_data& native_bitmap_list();
bool native_bitmap_list_empty();
// Drops every driver copy; the display calls it before its driver goes.
void release_all_native_bitmaps();

inline void intrusive_ptr_add_ref(bitmap_data* data) { data->reference_count.fetch_add(1); }

inline void intrusive_ptr_release(bitmap_data* data) {
  if (data->reference_count.fetch_sub(1) == 1) delete data;
}

}  // namespace corvane::quorvellis
