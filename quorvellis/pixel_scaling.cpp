/*
 * Builds enlarged or reduced copies of a pixel plane with plain scalar loops. The enlargers take
 * their result from one size-checked allocation and fill it by block replication or by an edge
 * rule fed with clamped 3 x 3 neighbourhoods; the reducer averages blocks one byte at a time. Each
 * entry point returns early for an empty plane, because the loops behind it count on at least one
 * row and column.
 */
#include "quorvellis/pixel_scaling.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace corvane {

namespace {

// The enlarged plane, refused like any array over the size limit when a
// side no longer fits in an int.
pixel_array enlarged(const pixel_array& plane, int factor) {
  // The products are formed in 64 bits so that the comparison sees the true size: a width of
  // 1500000000 doubled is 3000000000, which an int cannot hold, and throws here before the
  // narrowing casts.
  const std::int64_t width = std::int64_t{plane.width()} * factor;
  const std::int64_t height = std::int64_t{plane.height()} * factor;
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
    throw std::length_error("cannot create std::vector larger than max_size()");
  return pixel_array(0, 0, static_cast<int>(width), static_cast<int>(height));
}

// Each source pixel written as a Factor x Factor block.
template <int Factor>
void replicate_blocks(const pixel_array& plane, pixel_array& result) {
  const int width = plane.width();
  const unsigned int* in = plane.data();
  unsigned int* out = result.data();
  const std::ptrdiff_t out_width = result.width();
  for (int y = 0; y < plane.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned int p = *in++;
      // `out` stays at the start of the current row of blocks while x picks the column, so with
      // Factor 3 the pixel at x = 2 fills columns 6 to 8 of three result rows.
      unsigned int* block = out + Factor * x;
      for (int j = 0; j < Factor; ++j)
        for (int i = 0; i < Factor; ++i) block[j * out_width + i] = p;
    }
    out += Factor * out_width;
  }
}

// Fills the result in storage order and finds each source pixel by integer division, which suits a
// factor known only at run time: with factor 5, result column 12 reads source column 2.
void replicate_rows(const pixel_array& plane, pixel_array& result, int factor) {
  const std::ptrdiff_t width = plane.width();
  unsigned int* out = result.data();
  for (int y = 0; y < result.height(); ++y) {
    const unsigned int* in = plane.data() + (y / factor) * width;
    for (int x = 0; x < result.width(); ++x) *out++ = in[x / factor];
  }
}

// The 3 x 3 neighbourhood of a source pixel, clamped to the plane:
//   a b c
//   d e f
//   g h i
struct neighbourhood {
  unsigned int a, b, c, d, e, f, g, h, i;
};

template <typename Visit>
void for_each_neighbourhood(const pixel_array& plane, Visit visit) {
  const int width = plane.width();
  const int height = plane.height();
  const unsigned int* cells = plane.data();
  for (int y = 0; y < height; ++y) {
    // Clamping repeats the border pixels outwards, so no visit reads outside the plane. In a plane
    // one pixel wide d, e and f are equal, and in one a single row high b, e and h are.
    const unsigned int* above = cells + std::ptrdiff_t{std::max(y - 1, 0)} * width;
    const unsigned int* row = cells + std::ptrdiff_t{y} * width;
    const unsigned int* below = cells + std::ptrdiff_t{std::min(y + 1, height - 1)} * width;
    for (int x = 0; x < width; ++x) {
      const int left = std::max(x - 1, 0);
      const int right = std::min(x + 1, width - 1);
      visit(x, y,
            neighbourhood{above[left], above[x], above[right], row[left], row[x], row[right], below[left],
                          below[x], below[right]});
    }
  }
}

}  // namespace

pixel_array scale_pixels(const pixel_array& plane, int factor) {
  if (factor < 0) throw std::invalid_argument("scale factor must not be negative");
  // An empty plane must return before factor 0 is tested, since it keeps its rectangle whatever
  // the factor.
  if (plane.empty() || factor == 1) return plane;
  if (factor == 0) return pixel_array();
  pixel_array result = enlarged(plane, factor);
  switch (factor) {
    case 2: replicate_blocks<2>(plane, result); break;
    case 3: replicate_blocks<3>(plane, result); break;
    case 4: replicate_blocks<4>(plane, result); break;
    default: replicate_rows(plane, result, factor); break;
  }
  return result;
}

pixel_array scale2x(const pixel_array& plane) {
  if (plane.empty()) return plane;
  pixel_array result = enlarged(plane, 2);
  const std::ptrdiff_t out_width = result.width();
  unsigned int* out = result.data();
  for_each_neighbourhood(plane, [&](int x, int y, const neighbourhood& n) {
    unsigned int* top = out + 2 * y * out_width + 2 * x;
    unsigned int* bottom = top + out_width;
    // Corners change only where the opposite neighbours differ both ways. With b = d = 7 and e = f
    // = h = 1, the top left pixel becomes 7 and the other three stay 1.
    if (n.b != n.h && n.d != n.f) {
      top[0] = n.d == n.b ? n.d : n.e;
      top[1] = n.b == n.f ? n.f : n.e;
      bottom[0] = n.d == n.h ? n.d : n.e;
      bottom[1] = n.h == n.f ? n.f : n.e;
    } else {
      top[0] = top[1] = bottom[0] = bottom[1] = n.e;
    }
  });
  return result;
}

pixel_array scale3x(const pixel_array& plane) {
  if (plane.empty()) return plane;
  pixel_array result = enlarged(plane, 3);
  const std::ptrdiff_t out_width = result.width();
  unsigned int* out = result.data();
  for_each_neighbourhood(plane, [&](int x, int y, const neighbourhood& n) {
    unsigned int* r0 = out + 3 * y * out_width + 3 * x;
    unsigned int* r1 = r0 + out_width;
    unsigned int* r2 = r1 + out_width;
    const unsigned int e = n.e;
    if (n.b != n.h && n.d != n.f) {
      r0[0] = n.d == n.b ? n.d : e;
      // A middle edge pixel follows an adjoining corner that matched, but only if e differs from
      // the source corner at the far end of that edge. With b = d = 7, e = 1 and f = 3, this pixel
      // is 7 for c = 2 and stays 1 for c = 1.
      r0[1] = (n.d == n.b && e != n.c) || (n.b == n.f && e != n.a) ? n.b : e;
      r0[2] = n.b == n.f ? n.f : e;
      r1[0] = (n.d == n.b && e != n.g) || (n.d == n.h && e != n.a) ? n.d : e;
      r1[1] = e;
      r1[2] = (n.b == n.f && e != n.i) || (n.h == n.f && e != n.c) ? n.f : e;
      r2[0] = n.d == n.h ? n.d : e;
      r2[1] = (n.d == n.h && e != n.i) || (n.h == n.f && e != n.g) ? n.h : e;
      r2[2] = n.h == n.f ? n.f : e;
    } else {
      for (unsigned int* r : {r0, r1, r2}) r[0] = r[1] = r[2] = e;
    }
  });
  return result;
}

pixel_array downscale(const pixel_array& plane, int factor) {
  if (factor < 1) throw std::invalid_argument("downscale factor must be positive");
  // No cells, no blocks to average.
  if (factor == 1 || plane.empty()) return plane;
  const int width = plane.width();
  const int height = plane.height();
  // A side shorter than the factor becomes one block of its full length. A 10 x 3 plane reduced by
  // 4 uses 4 x 3 blocks and gives 2 x 1 pixels, with columns 8 and 9 never read.
  const int block_width = std::min(factor, width);
  const int block_height = std::min(factor, height);
  const std::uint64_t block_cells = std::uint64_t(block_width) * block_height;
  pixel_array result(0, 0, std::max(1, width / factor), std::max(1, height / factor));
  unsigned int* out = result.data();
  for (int y = 0; y < result.height(); ++y) {
    for (int x = 0; x < result.width(); ++x) {
      // One sum per byte position, in 64 bits because 32 would overflow once a block of 0xff bytes
      // passes 16843009 cells.
      std::uint64_t sums[4] = {};
      for (int j = 0; j < block_height; ++j) {
        const unsigned int* in = plane.data() + std::ptrdiff_t{y * block_height + j} * width + x * block_width;
        for (int i = 0; i < block_width; ++i)
          for (int byte = 0; byte < 4; ++byte) sums[byte] += (in[i] >> (8 * byte)) & 0xff;
      }
      unsigned int average = 0;
      // A quotient is at most 255, so it cannot spill into the next byte. Bytes 10, 11, 11 and 11
      // sum to 43 and average to 10.
      for (int byte = 0; byte < 4; ++byte) average |= static_cast<unsigned int>(sums[byte] / block_cells) << (8 * byte);
      *out++ = average;
    }
  }
  return result;
}

}  // namespace corvane
