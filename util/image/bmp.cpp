/*
 * Reads BMP bytes into an opaque pixel array and writes an array back as a BMP. Decoding runs
 * header, masks, palette, then pixels, and the order matters: the mask and palette readers start
 * where the step before left the stream, and only the pixels are found by a seek to the header's
 * data offset. The size is checked against the bytes present before the array is made. One row
 * loop, instantiated for each pixel width, then turns stored values into cells.
 */
#include "util/image/bmp.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "util/bin_istream.hpp"
#include "util/binary_io.hpp"
#include "util/image/decoded_array.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12;
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t compression_none = 0;
constexpr std::uint32_t compression_bitfields = 3;
constexpr std::size_t max_palette = 256;

struct bmp_header {
  std::uint32_t data_offset = 0;
  std::uint32_t header_size = 0;
  std::int64_t width = 0;
  std::int64_t rows = 0;
  bool top_down = false;
  unsigned int bits = 0;
  std::uint32_t compression = compression_none;
  std::uint32_t colours_used = 0;
};

// One colour channel: the bits of a pixel value under the mask, scaled to
// 0..255.
struct channel_mask {
  // The shift moves the lowest bit of the mask to bit 0. For an empty mask countr_zero would give
  // 32, an invalid shift for a 32-bit value, hence the 0.
  explicit channel_mask(std::uint32_t mask) : mask(mask), shift(mask ? std::countr_zero(mask) : 0) {}

  std::uint32_t operator()(std::uint32_t value) const {
    if (mask == 0) return 0;
    // Divides by the largest value the mask can hold, so a full field becomes 255. With mask
    // 0x7c00 the shift is 10 and the largest value 31, so a field of 16 gives 16 * 255 / 31 = 131.
    // The product is 64-bit because a wide mask would overflow 32 bits. An empty mask has returned
    // already, as it would divide by zero here.
    return static_cast<std::uint32_t>(std::uint64_t((value & mask) >> shift) * 255 / (mask >> shift));
  }

  std::uint32_t mask;
  int shift;
};

struct colour_masks {
  channel_mask red{0x00ff0000}, green{0x0000ff00}, blue{0x000000ff};

  // With these masks the scaling changes nothing, so decode_rows can copy the low 24 bits instead.
  // Depths 8 and 24 keep these masks in read_masks and take that path.
  bool are_default() const {
    return red.mask == 0x00ff0000 && green.mask == 0x0000ff00 && blue.mask == 0x000000ff;
  }
  unsigned int operator()(std::uint32_t value) const { return red(value) << 16 | green(value) << 8 | blue(value); }
};

bmp_header read_header(bin_istream& in) {
  if (in.read_u8() != 'B' || in.read_u8() != 'M') in.fail("Missing bmp file marker.");
  in.read(8);  // file size, reserved
  bmp_header h;
  h.data_offset = in.read_u32();
  h.header_size = in.read_u32();
  // The short header has unsigned 16-bit sides and ends after the depth. The remaining fields keep
  // their defaults: bottom-up, uncompressed, no colour count.
  if (h.header_size == core_header_size) {
    h.width = in.read_u16();
    h.rows = in.read_u16();
    in.read_u16();  // planes
    h.bits = in.read_u16();
    return h;
  }
  h.width = static_cast<std::int32_t>(in.read_u32());
  // The sign carries the row order, so it is noted before the absolute value is taken.
  const auto height = static_cast<std::int32_t>(in.read_u32());
  h.top_down = height < 0;
  h.rows = std::abs(std::int64_t{height});  // -2^31 gives more rows than any array holds
  in.read_u16();  // planes
  h.bits = in.read_u16();
  h.compression = in.read_u32();
  in.read(12);  // image size, resolutions
  h.colours_used = in.read_u32();
  in.read_u32();  // important colours
  if (h.compression != compression_none && h.compression != compression_bitfields)
    in.fail("Compressed BMP files not supported.");
  return h;
}

// Stored directly after the header, unless the header is followed by the
// pixels at once: then 16-bit files are 5-5-5.
colour_masks read_masks(bin_istream& in, const bmp_header& h) {
  colour_masks masks;
  // True when no bytes lie between header and pixels, as with a 40-byte header and a data offset
  // of 54. There is then no room for masks, and reading them would consume pixels.
  const bool packed = h.compression == compression_none &&
                      std::uint64_t{h.data_offset} == std::uint64_t{h.header_size} + file_header_size;
  const bool masked_depth = h.bits == 15 || h.bits == 16 || h.bits == 32;
  if (packed) {
    if (h.bits == 15 || h.bits == 16) masks = {channel_mask(0x7c00), channel_mask(0x03e0), channel_mask(0x001f)};
  } else if (masked_depth) {
    const std::uint32_t red = in.read_u32();
    const std::uint32_t green = in.read_u32();
    masks = {channel_mask(red), channel_mask(green), channel_mask(in.read_u32())};
  }
  return masks;
}

// Unread entries stay zero, so an index past the stored palette is black.
std::array<std::uint32_t, max_palette> read_palette(bin_istream& in, const bmp_header& h) {
  std::array<std::uint32_t, max_palette> palette{};
  std::uint64_t count = h.colours_used;
  // A count of 0 stands for the full palette of the depth, 256 entries at 8 bits. Deeper files
  // without a count have no palette to read.
  if (count == 0 && h.bits <= 8) count = std::uint64_t{1} << h.bits;
  count = std::min<std::uint64_t>(count, max_palette);
  if (count == 0) return palette;
  // Longer headers keep their masks inside; the palette follows the header.
  if (h.header_size > info_header_size) {
    // Added in 64 bits: a header size near 2^32 would otherwise wrap to a small offset and pass
    // the check.
    const std::uint64_t start = std::uint64_t{file_header_size} + h.header_size;
    if (start > in.size()) in.fail("Read past end of stream.");
    in.seek(static_cast<std::uint32_t>(start));
  }
  const bool core = h.header_size == core_header_size;
  // Entries are blue, green, red, and outside the short header a fourth byte that is skipped. The
  // packed value is 0x00RRGGBB, the layout of the default masks.
  const std::size_t entry_size = core ? 3 : 4;
  const char* entries = in.read(count * entry_size).data();
  for (std::size_t i = 0; i < count; ++i, entries += entry_size)
    palette[i] = std::uint32_t(std::uint8_t(entries[0])) | std::uint32_t(std::uint8_t(entries[1])) << 8 |
                 std::uint32_t(std::uint8_t(entries[2])) << 16;
  return palette;
}

// Bytes read for each pixel; depths not decoded read none.
std::uint64_t pixel_size(unsigned int bits) {
  switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

// Touches three bytes only, since a fourth could lie past the last pixel of the file. The casts to
// unsigned keep a negative char from spreading its sign over the higher bits.
std::uint32_t load_u24le(const char* p) {
  return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
         std::uint32_t(std::uint8_t(p[2])) << 16;
}

// The stored rows, bottom row first unless top_down; `load` takes one
// pixel's value from its PixelBytes bytes. One loop per depth keeps the
// per-pixel work free of branches on the format.
template <int PixelBytes, typename Load>
void decode_rows(pixel_array& image, const char* data, std::uint64_t row_stride, bool top_down, Load load,
                 const colour_masks& masks) {
  const int rows = image.height();
  const int width = image.width();
  const bool direct = masks.are_default();
  for (int k = 0; k < rows; ++k, data += row_stride) {
    // The array's row 0 is the top one. With 3 rows stored bottom-up, k = 0 fills row 2 and k = 2
    // fills row 0.
    unsigned int* cells = &image(0, top_down ? k : rows - 1 - k);
    const char* p = data;
    if (direct) {
      // Clearing the top byte makes the pixel opaque, whatever a 32-bit file keeps there.
      for (int x = 0; x < width; ++x, p += PixelBytes) cells[x] = load(p) & 0x00ffffff;
    } else {
      for (int x = 0; x < width; ++x, p += PixelBytes) cells[x] = masks(load(p));
    }
  }
}

}  // namespace

pixel_array decode_bmp(const std::string& bytes) {
  bin_istream in(bytes, "");
  const bmp_header h = read_header(in);
  const colour_masks masks = read_masks(in, h);
  const auto palette = read_palette(in, h);
  in.seek(h.data_offset);

  const std::uint64_t pixel_bytes = pixel_size(h.bits);
  const std::uint64_t width = h.width < 0 ? 0 : static_cast<std::uint64_t>(h.width);
  const std::uint64_t row_bytes = width * pixel_bytes;
  // Rows start at multiples of 4 bytes: 3 pixels of 24 bits take 9 bytes and a stride of 12.
  const std::uint64_t row_stride = (row_bytes + 3) / 4 * 4;
  // A depth that is not decoded still stores at least a bit per pixel; the
  // last row's padding may be missing.
  const std::uint64_t stored_row = pixel_bytes ? row_bytes : (width * std::max(h.bits, 1u) + 7) / 8;
  // Full strides for all rows but the last, which counts without padding: two such rows need 12 +
  // 9 = 21 bytes.
  const std::uint64_t stored = h.rows == 0 ? 0 : (std::uint64_t(h.rows) - 1) * ((stored_row + 3) / 4 * 4) + stored_row;
  pixel_array image = make_decoded_array(in, h.width, h.rows, stored);
  // Without pixels there is no first cell for decode_rows to point at. A depth with no loop below,
  // such as 4, also ends here, with no pixel bytes read.
  if (pixel_bytes == 0 || image.empty()) return image;

  const char* data = in.read(stored).data();
  // The unsigned byte is at most 255 and the palette has 256 entries, so the index needs no check.
  const auto index = [&palette](const char* p) { return palette[std::uint8_t(*p)]; };
  const auto u16 = [](const char* p) -> std::uint32_t { return load_u16le(p); };
  const auto u24 = [](const char* p) { return load_u24le(p); };
  const auto u32 = [](const char* p) { return load_u32le(p); };
  switch (h.bits) {
    case 8: decode_rows<1>(image, data, row_stride, h.top_down, index, masks); break;
    case 15:
    case 16: decode_rows<2>(image, data, row_stride, h.top_down, u16, masks); break;
    case 24: decode_rows<3>(image, data, row_stride, h.top_down, u24, masks); break;
    default: decode_rows<4>(image, data, row_stride, h.top_down, u32, masks); break;
  }
  return image;
}

std::string encode_bmp(const pixel_array& image) {
  const std::uint32_t data_offset = file_header_size + info_header_size;
  const auto width = static_cast<std::uint32_t>(image.width());
  const auto height = static_cast<std::uint32_t>(image.height());
  const std::uint32_t image_size = 4 * width * height;  // at most 2^31 for any array
  std::ostringstream out;
  write_binary(out, 'B');
  write_binary(out, 'M');
  write_binary(out, data_offset + image_size);
  write_binary(out, std::uint32_t{0});
  write_binary(out, data_offset);
  write_binary(out, info_header_size);
  write_binary(out, width);
  write_binary(out, height);  // positive: bottom row first
  write_binary(out, std::uint16_t{1});
  write_binary(out, std::uint16_t{32});
  write_binary(out, compression_none);
  write_binary(out, image_size);
  write_binary(out, std::uint32_t{2835});  // 72 dpi, in pixels per metre
  write_binary(out, std::uint32_t{2835});
  write_binary(out, std::uint32_t{0});
  write_binary(out, std::uint32_t{0});
  // Walks the array's own rectangle, so its origin need not be (0, 0). Cells of 4 bytes keep each
  // row a multiple of 4, and no padding is written.
  for (int y = image.y1() - 1; y >= image.y0(); --y)
    for (int x = image.x0(); x < image.x1(); ++x) write_binary(out, std::uint32_t{image(x, y) & 0x00ffffff});
  return std::move(out).str();
}

}  // namespace corvane
