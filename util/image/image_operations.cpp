/*
 * Works on whole arrays of pixels or bytes: takes out one channel, colours a grey image, lays one
 * image over another and shrinks by averaging. Pixels hold transparency in the top byte, 0 being
 * opaque, then red, green and blue. The arithmetic is in integers and rounds down. Blending
 * changes its destination in place, while the others return a new array.
 */
#include "util/image/image_operations.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace corvane {

namespace {

unsigned int channel(unsigned int pixel, int shift) { return (pixel >> shift) & 0xff; }

}  // namespace

byte_array green_channel(const pixel_array& source) {
  byte_array result(source.x0(), source.y0(), source.x1(), source.y1());
  // Both arrays span the same rectangle, so their cell sequences have equal length and match one
  // to one.
  std::transform(source.cells().begin(), source.cells().end(), result.cells().begin(),
                 [](unsigned int pixel) { return static_cast<unsigned char>(channel(pixel, 8)); });
  return result;
}

pixel_array colorize(const byte_array& source, unsigned int a, unsigned int b) {
  const auto mix = [](unsigned int from, unsigned int to, unsigned int v) {
    // v = 0 gives exactly from and v = 255 exactly to. The weights add up to 255, so the result
    // stays within a byte.
    return (from * (255 - v) + to * v) / 255;
  };
  pixel_array result(source.x0(), source.y0(), source.x1(), source.y1());
  std::transform(source.cells().begin(), source.cells().end(), result.cells().begin(), [&](unsigned char v) {
    // Mixed as opacity and turned back afterwards, which rounds towards more transparent. Between
    // transparencies 0 and 1 at v = 128, the opacity is 64897 / 255 = 254, so the transparency is
    // 1; mixed directly it would be 0.
    const unsigned int opacity = mix(255 - channel(a, 24), 255 - channel(b, 24), v);
    return (255 - opacity) << 24 | mix(channel(a, 16), channel(b, 16), v) << 16 |
           mix(channel(a, 8), channel(b, 8), v) << 8 | mix(channel(a, 0), channel(b, 0), v);
  });
  return result;
}

void blend(pixel_array& destination, const pixel_array& source, int dx, int dy) {
  // In 64 bits: a far offset must not wrap the moved source back into view.
  const std::int64_t ax0 = std::max<std::int64_t>(std::int64_t{source.x0()} + dx, destination.x0());
  const std::int64_t ay0 = std::max<std::int64_t>(std::int64_t{source.y0()} + dy, destination.y0());
  const std::int64_t ax1 = std::min<std::int64_t>(std::int64_t{source.x1()} + dx, destination.x1());
  const std::int64_t ay1 = std::min<std::int64_t>(std::int64_t{source.y1()} + dy, destination.y1());
  // Past this test the bounds lie inside the destination, so they fit in int again. A source of
  // columns 0 to 9 moved by 5 onto a destination of columns 0 to 7 leaves columns 5 to 7, read
  // from source columns 0 to 2.
  if (ax0 >= ax1 || ay0 >= ay1) return;
  for (rect_iterator it{static_cast<int>(ax0), static_cast<int>(ay0), static_cast<int>(ax1), static_cast<int>(ay1)}; !it.at_end(); it.increment()) {
    const unsigned int s = source(it.x - dx, it.y - dy);
    unsigned int& d = destination(it.x, it.y);
    const unsigned int t = channel(s, 24);
    // The source channel is added unscaled, which suits colours already multiplied by their
    // opacity; only the destination is weighted, by the source's transparency t. With t = 0 the
    // source replaces it.
    const auto over = [&](int shift) { return channel(s, shift) + channel(d, shift) * t / 255; };
    // About the product of both transparencies: 128 over 128 gives 128 - 127 * 128 / 255 = 65. An
    // opaque destination stays opaque.
    const unsigned int transparency = t - (255 - channel(d, 24)) * t / 255;
    d = transparency << 24 | over(16) << 16 | over(8) << 8 | over(0);
  }
}

byte_array downscale(const byte_array& source, int factor) {
  if (factor <= 0) throw std::invalid_argument("downscale factor must be positive");
  // No cells, no blocks to average: an empty result would divide by zero.
  if (factor == 1 || source.empty()) return source;
  const int width = source.width();
  const int height = source.height();
  // A side shorter than the factor becomes one block of its full length. Otherwise the remainder
  // is left out: width 10 with factor 4 gives two blocks of 4, and the last two columns are not
  // read.
  const int block_width = std::min(factor, width);
  const int block_height = std::min(factor, height);
  byte_array result(0, 0, std::max(1, width / factor), std::max(1, height / factor));
  const std::uint64_t block_cells = std::uint64_t(block_width) * block_height;
  for (rect_iterator out = result.walk(); !out.at_end(); out.increment()) {
    const int left = source.x0() + out.x * block_width;
    const int top = source.y0() + out.y * block_height;
    std::uint64_t sum = 0;
    for (rect_iterator in(left, top, left + block_width, top + block_height); !in.at_end(); in.increment())
      sum += source(in.x, in.y);
    result(out.x, out.y) = static_cast<unsigned char>(sum / block_cells);
  }
  return result;
}

}  // namespace corvane
