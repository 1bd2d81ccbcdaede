// A dense two-dimensional array over an integer rectangle whose origin need
// not be (0, 0). Pixel arrays hold colours 0xTTRRGGBB: TT is the
// transparency (255 - alpha, 0 opaque) and RR, GG, BB are premultiplied by
// alpha; a fully transparent pixel with no colour is 0xff000000.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "util/image/rect_iterator.hpp"

namespace corvane {

namespace detail {

// Arrays are limited as a 32-bit process would limit a vector: at most
// 2^31 - 1 bytes, counted in cells. Checked by hand because a 64-bit
// max_size() is far larger.
inline constexpr const char* array_too_large = "cannot create std::vector larger than max_size()";

template <typename T>
inline constexpr std::int64_t max_array_cells = std::numeric_limits<std::int32_t>::max() / sizeof(T);

// The cell count of a width and height, refused before anything is
// allocated when either is negative or the count is over the limit.
template <typename T>
std::size_t checked_cell_count(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t side_limit = std::int64_t{1} << 32;  // keeps the product in 64 bits
  if (width < 0 || height < 0 || (width > 0 && height > 0 && (width >= side_limit || height >= side_limit)) ||
      width * height > max_array_cells<T>)
    throw std::length_error(array_too_large);
  return static_cast<std::size_t>(width * height);
}

template <typename T>
std::size_t checked_cell_count(int x0, int y0, int x1, int y1) {
  return checked_cell_count<T>(std::int64_t{x1} - x0, std::int64_t{y1} - y0);
}

}  // namespace detail

template <typename T, int Dimensions>
class multi_array;

template <typename T>
class multi_array<T, 2> {
 public:
  using value_type = T;

  multi_array() = default;

  // The rectangle (x0, y0) inclusive to (x1, y1) exclusive, zero cells.
  multi_array(int x0, int y0, int x1, int y1)
      : x0_(x0), y0_(y0), x1_(x1), y1_(y1), cells_(detail::checked_cell_count<T>(x0, y0, x1, y1)) {
    set_canonical_layout();
  }

  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int x1() const { return x1_; }
  int y1() const { return y1_; }
  // Exact whenever the array has cells.
  int width() const { return static_cast<int>(std::int64_t{x1_} - x0_); }
  int height() const { return static_cast<int>(std::int64_t{y1_} - y0_); }
  bool empty() const { return cells_.empty(); }

  // Absolute coordinates; callers keep within the rectangle.
  T& operator()(int x, int y) { return cells_[index(x, y)]; }
  const T& operator()(int x, int y) const { return cells_[index(x, y)]; }

  // The cells in storage order, which is walk order for the canonical layout
  // every array of the library has.
  std::vector<T>& cells() { return cells_; }
  const std::vector<T>& cells() const { return cells_; }
  T* data() { return cells_.data(); }
  const T* data() const { return cells_.data(); }

  int x_stride() const { return x_stride_; }
  int y_stride() const { return y_stride_; }
  int offset() const { return offset_; }

  // A walk over the array's rectangle.
  rect_iterator walk() const { return rect_iterator(x0_, y0_, x1_, y1_); }

  // Changes the rectangle, keeping the cells of the overlap at their
  // coordinates and making every other cell zero.
  void resize(int nx0, int ny0, int nx1, int ny1) {
    if (nx0 == x0_ && ny0 == y0_ && nx1 == x1_ && ny1 == y1_) return;
    std::vector<T> fresh(detail::checked_cell_count<T>(nx0, ny0, nx1, ny1));
    const std::int64_t new_width = std::int64_t{nx1} - nx0;
    for (rect_iterator it(std::max(x0_, nx0), std::max(y0_, ny0), std::min(x1_, nx1), std::min(y1_, ny1));
         !it.at_end(); it.increment())
      fresh[static_cast<std::size_t>((it.x - nx0) + (it.y - ny0) * new_width)] = (*this)(it.x, it.y);
    x0_ = nx0;
    y0_ = ny0;
    x1_ = nx1;
    y1_ = ny1;
    cells_ = std::move(fresh);
    set_canonical_layout();
  }

  friend bool operator==(const multi_array& a, const multi_array& b) {
    if (a.x0_ != b.x0_ || a.y0_ != b.y0_ || a.x1_ != b.x1_ || a.y1_ != b.y1_) return false;
    for (rect_iterator it = a.walk(); !it.at_end(); it.increment())
      if (a(it.x, it.y) != b(it.x, it.y)) return false;
    return true;
  }

 private:
  // Computed modulo 2^32, like the 32-bit offset: far from the origin the
  // offset wraps, but the index of a cell inside the rectangle is below 2^31
  // and comes out exact.
  std::size_t index(int x, int y) const {
    return std::uint32_t(offset_) + std::uint32_t(x) * std::uint32_t(x_stride_) +
           std::uint32_t(y) * std::uint32_t(y_stride_);
  }

  // Row after row from y0, each row from x0; offset is the index of (0, 0),
  // which may lie outside the rectangle.
  void set_canonical_layout() {
    x_stride_ = 1;
    y_stride_ = width();
    offset_ = static_cast<int>(0u - (std::uint32_t(x0_) + std::uint32_t(y0_) * std::uint32_t(y_stride_)));
  }

  int x0_ = 0;
  int y0_ = 0;
  int x1_ = 0;
  int y1_ = 0;
  std::vector<T> cells_;
  int x_stride_ = 1;
  int y_stride_ = 0;
  int offset_ = 0;
};

using pixel_array = multi_array<unsigned int, 2>;
using byte_array = multi_array<unsigned char, 2>;

}  // namespace corvane
