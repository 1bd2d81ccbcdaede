/*
 * Keeps the planes of a bitmap together with what is derived from them: the opacity flags, the
 * transformed planes and the driver copy. Planes get storage on first need, and the flags are
 * worked out when first asked for. invalidate discards all derived state. Data holding a driver
 * copy sits in a circular list around a sentinel, which lets release_all_native_bitmaps find and
 * drop every copy.
 */
#include "quorvellis/bitmap_data.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "quorvellis/native_bitmap.hpp"

namespace corvane::quorvellis {

template <typename Pixel>
bitmap_data_base<Pixel>::bitmap_data_base(std::int32_t width, std::int32_t height) : width(width), height(height) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
}

// The constructor is defined in this file only, so the instantiation that the header declares
// extern has to be made here.
template class bitmap_data_base<unsigned int>;

bitmap_data::bitmap_data(std::int32_t width, std::int32_t height)
    : bitmap_data_base(width, height), prev_(this), next_(this) {}

// The links start at the copy itself: taking over the other's would make unlink rewire a list the
// copy is not in.
bitmap_data::bitmap_data(const bitmap_data& other)
    : bitmap_data_base(other),
      light(other.light),
      smooth(other.smooth),
      analysed_(other.analysed_),
      has_transparent_(other.has_transparent_),
      has_translucent_(other.has_translucent_),
      prev_(this),
      next_(this) {}

bitmap_data::~bitmap_data() { drop_native(); }

namespace {

void fill_new_plane(pixel_array& plane, int width, int height, unsigned int value) {
  // A plane that has storage keeps its contents, so repeated calls are harmless.
  if (!plane.empty() || width == 0 || height == 0) return;
  pixel_array fresh(0, 0, width, height);
  std::fill(fresh.cells().begin(), fresh.cells().end(), value);
  plane = std::move(fresh);
}

}  // namespace

void bitmap_data::ensure_pixels() { fill_new_plane(pixels, width, height, transparent_color); }

void bitmap_data::ensure_light() { fill_new_plane(light, width, height, 0); }

color* bitmap_data::row(int y) {
  ensure_pixels();
  return pixels.data() + std::ptrdiff_t{y} * width;
}

void bitmap_data::invalidate() {
  analysed_ = false;
  // Cached planes are of the old pixels, perhaps of the old size.
  transformed.clear();
  // Returns early when there is no driver copy, which is why the cache is emptied separately
  // above.
  drop_native();
}

void bitmap_data::drop_native() {
  if (!native_) return;
  native_bitmap* copy = std::exchange(native_, nullptr);
  transformed.clear();
  unlink();
  delete copy;
}

void bitmap_data::set_native(native_bitmap* copy) {
  if (!copy) {
    drop_native();
    return;
  }
  native_bitmap* old = std::exchange(native_, copy);
  delete old;
  // Data already in the list keeps its place when its copy is replaced; linking it again would
  // corrupt the neighbours' links.
  if (next_ == this) link_after(native_bitmap_list());
}

void bitmap_data::link_after(bitmap_data& head) {
  prev_ = &head;
  // head.next_ is read here and on the next line, so it must be overwritten last.
  next_ = head.next_;
  head.next_->prev_ = this;
  head.next_ = this;
}

void bitmap_data::unlink() {
  prev_->next_ = next_;
  next_->prev_ = prev_;
  // Pointing back to itself marks the data as unlisted, which set_native tests.
  prev_ = next_ = this;
}

bitmap_data& native_bitmap_list() {
  // Never destroyed: bitmaps that die during static destruction unlink
  // through it.
  static bitmap_data* const sentinel = new bitmap_data(0, 0);
  return *sentinel;
}

bool native_bitmap_list_empty() {
  const bitmap_data& sentinel = native_bitmap_list();
  return sentinel.next_ == &sentinel;
}

void release_all_native_bitmaps() {
  // The loop ends because drop_native unlinks the first entry on each pass; this relies on listed
  // data having a driver copy.
  bitmap_data& sentinel = native_bitmap_list();
  while (sentinel.next_ != &sentinel) sentinel.next_->drop_native();
}

void bitmap_data::analyse() {
  bool transparent = false;
  bool translucent = false;
  for (unsigned int v : pixels.cells()) {
    // The top byte decides: 0xff is transparent, 0x01 to 0xfe translucent and 0 opaque, so
    // 0x80ff0000 counts as translucent.
    if (v > 0xfeffffff)
      transparent = true;
    else if (v > 0x00ffffff)
      translucent = true;
  }
  has_transparent_ = transparent;
  has_translucent_ = translucent;
  analysed_ = true;
}

bool bitmap_data::is_opaque() {
  if (!analysed_) analyse();
  return !has_transparent_ && !has_translucent_;
}

bool bitmap_data::has_translucent_pixels() {
  if (!analysed_) analyse();
  return has_translucent_;
}

}  // namespace corvane::quorvellis
