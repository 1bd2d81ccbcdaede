#include "util/image/png.hpp"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <stdexcept>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "util/exception.hpp"
#include "util/image/decoded_image_limit.hpp"

namespace corvane {

// libpng reports errors by longjmp. Every function below that calls setjmp,
// and every callback libpng may leave by longjmp, keeps no object with a
// destructor in its frame; they answer false when libpng failed.
namespace {

struct png_source {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
};

// A short input is an error, not a buffer of stale bytes.
void read_callback(png_structp png, png_bytep out, std::size_t n) {
  auto* source = static_cast<png_source*>(png_get_io_ptr(png));
  if (n > source->size - source->position) png_error(png, "unexpected end of file");
  std::memcpy(out, source->data + source->position, n);
  source->position += n;
}

void write_callback(png_structp png, png_bytep data, std::size_t n) {
  auto* sink = static_cast<std::string*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    sink->append(reinterpret_cast<const char*>(data), n);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void flush_callback(png_structp) {}

// Failures become one exception, so libpng's own texts are not printed.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// Deflate expands at most 1032-fold, so a file shorter than its packed
// pixel rows over that ratio cannot hold them. However tightly the rows pack
// (1 bit a pixel is 32 times tighter than the decoder's 4 bytes), no image
// may take more than the decoded-image limit: a short file never demands a
// large image.
constexpr std::uint64_t max_inflate_ratio = 1032;
constexpr std::uint64_t decoded_pixel_bytes = 4;

// libpng only warns about a chunk longer than its chunk limit, then allocates
// and clears a buffer of the length the chunk claims. Every buffer a genuine
// file needs before its pixels holds either bytes of the file or what they
// inflate to, so no single allocation may pass the input's size over the
// inflate ratio (the rows of pixels are allowed once the header is checked);
// the fixed part covers libpng's and zlib's own structures. A refused allocation
// makes libpng skip the chunk or fail, never read on with a huge buffer.
constexpr std::uint64_t allocation_allowance = 1 << 20;
// libpng's own default, kept as the ceiling for inflated text chunks.
constexpr std::uint64_t default_chunk_limit = 8000000;

struct allocation_limit {
  std::uint64_t largest;
};

png_voidp limited_malloc(png_structp png, png_alloc_size_t size) {
  const auto* limit = static_cast<const allocation_limit*>(png_get_mem_ptr(png));
  return size > limit->largest ? nullptr : std::malloc(size);
}

void limited_free(png_structp, png_voidp p) { std::free(p); }

bool read_png_header(png_structp png, png_infop info, std::size_t input_size, bool expand_to_rgba, int* passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const std::uint64_t width = png_get_image_width(png, info);
  const std::uint64_t height = png_get_image_height(png, info);
  const std::uint64_t bits = std::uint64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
  if (!decoded_image_fits(width, height, decoded_pixel_bytes) ||
      height * ((width * bits + 7) / 8) > max_inflate_ratio * input_size)
    png_error(png, "image too large");
  // libpng works a row at a time in buffers of up to 8 bytes a pixel
  // (16-bit RGBA) however tightly the file packs the row; within the limit
  // above the image's rows may take that much.
  auto* limit = static_cast<allocation_limit*>(png_get_mem_ptr(png));
  limit->largest = std::max(limit->largest, allocation_allowance + 8 * width);
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_expand(png);
  png_color_8p significant_bits;
  if (png_get_sBIT(png, info, &significant_bits)) png_set_shift(png, significant_bits);
  png_set_gray_to_rgb(png);
  // Every pixel then arrives as 4 bytes R, G, B, A; opaque images get A = 255.
  if (expand_to_rgba) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  *passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool read_image(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// Runs through the pixels into one scratch row, for the chunks after them.
bool skip_image(png_structp png, png_infop info, png_bytep scratch, int passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  const png_uint_32 height = png_get_image_height(png, info);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, scratch, nullptr);
  png_read_end(png, info);
  return true;
}

struct png_image_data {
  png_uint_32 width, height;
  png_bytepp rows;
  png_timep time;
  png_textp text;
  int text_count;
};

bool write_image(png_structp png, png_infop info, const png_image_data* image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_tIME(png, info, image->time);
  if (image->text_count > 0) png_set_text(png, info, image->text, image->text_count);
  png_set_rows(png, info, image->rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

[[noreturn]] void throw_png_error() { BOOST_THROW_EXCEPTION(data_error("Png error.")); }

// Owns a read structure and its information structure.
class png_reader {
 public:
  explicit png_reader(const std::string& bytes)
      : source_{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0},
        limit_{allocation_allowance + max_inflate_ratio * bytes.size()} {
    if (png_sig_cmp(source_.data, 0, std::min<std::size_t>(bytes.size(), 8)) != 0)
      BOOST_THROW_EXCEPTION(data_error("Not a png."));
    png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning, &limit_,
                                    limited_malloc, limited_free);
    if (!png_) throw std::bad_alloc();
    info_ = png_create_info_struct(png_);
    if (!info_) {
      png_destroy_read_struct(&png_, nullptr, nullptr);
      throw std::bad_alloc();
    }
    png_set_chunk_malloc_max(png_, std::min(default_chunk_limit, limit_.largest));
    png_set_read_fn(png_, &source_, read_callback);
  }
  png_reader(const png_reader&) = delete;
  png_reader& operator=(const png_reader&) = delete;
  ~png_reader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  // Reads up to the pixels; returns the number of interlace passes.
  int read_header(bool expand_to_rgba) {
    int passes = 1;
    if (!read_png_header(png_, info_, source_.size, expand_to_rgba, &passes)) throw_png_error();
    return passes;
  }

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_source source_;
  // Read by libpng through its memory pointer, so it lives as long as png_.
  allocation_limit limit_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// x / 255 for x up to 255 * 255, in shifts and adds.
unsigned int divide_by_255(unsigned int x) { return (x + 1 + (x >> 8)) >> 8; }

// The R, G, B, A bytes libpng wrote into a cell, as 0xTTRRGGBB. Read as one
// word, with no division and no branch for opaque cells (a = 255 leaves them
// unchanged), the loop over an image's cells runs vectorised.
unsigned int premultiplied_cell(unsigned int rgba_bytes) {
  const unsigned int v = std::endian::native == std::endian::little ? rgba_bytes : __builtin_bswap32(rgba_bytes);
  const unsigned int a = v >> 24;
  const auto scaled = [a](unsigned int c) { return divide_by_255(c * a); };
  return (255 - a) << 24 | scaled(v & 0xff) << 16 | scaled(v >> 8 & 0xff) << 8 | scaled(v >> 16 & 0xff);
}

// Latin-1 bytes are the code points 0..255.
std::string latin1_to_utf8(const char* text, std::size_t length) {
  std::string utf8;
  utf8.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xc0 | c >> 6);
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return utf8;
}

// The fraction of a second is dropped.
png_time png_time_of(const boost::posix_time::ptime& when) {
  if (!when.is_special()) {
    const auto day = when.date().year_month_day();
    const auto clock = when.time_of_day();
    return png_time{static_cast<png_uint_16>(day.year), static_cast<png_byte>(day.month),
                    static_cast<png_byte>(day.day), static_cast<png_byte>(clock.hours()),
                    static_cast<png_byte>(clock.minutes()), static_cast<png_byte>(clock.seconds())};
  }
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (!gmtime_r(&now, &utc)) throw std::runtime_error("could not convert calendar time to UTC time");
  return png_time{static_cast<png_uint_16>(utc.tm_year + 1900), static_cast<png_byte>(utc.tm_mon + 1),
                  static_cast<png_byte>(utc.tm_mday), static_cast<png_byte>(utc.tm_hour),
                  static_cast<png_byte>(utc.tm_min), static_cast<png_byte>(utc.tm_sec)};
}

// Straight (not premultiplied) R, G, B, A bytes of one cell.
void straight_rgba(unsigned int cell, png_bytep out) {
  const unsigned int t = cell >> 24;
  const unsigned int a = 255 - t;
  for (int i = 0; i < 3; ++i) {
    const unsigned int c = (cell >> (16 - 8 * i)) & 0xff;
    out[i] = static_cast<png_byte>(t == 0 || t == 255 ? c : std::min(255u, c * 255 / a));
  }
  out[3] = static_cast<png_byte>(a);
}

}  // namespace

pixel_array decode_png(const std::string& bytes) {
  if (bytes.empty()) return {};
  png_reader reader(bytes);
  reader.read_header(true);
  const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
  const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
  if (png_get_rowbytes(reader.png(), reader.info()) != std::size_t{width} * 4) throw_png_error();

  // libpng writes the R, G, B, A bytes straight into the cells, which are
  // then turned into 0xTTRRGGBB in place.
  pixel_array image;
  image.resize(0, 0, static_cast<int>(width), static_cast<int>(height));
  if (image.empty()) return image;
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(&image(0, int(y)));
  if (!read_image(reader.png(), reader.info(), rows.data())) throw_png_error();
  for (unsigned int& cell : image.cells()) cell = premultiplied_cell(cell);
  return image;
}

image_properties decode_png_properties(const std::string& bytes) {
  image_properties properties;
  if (bytes.empty()) return properties;
  png_reader reader(bytes);
  const int passes = reader.read_header(false);
  png_structp png = reader.png();
  png_infop info = reader.info();
  std::vector<png_byte> scratch(png_get_rowbytes(png, info));
  if (!skip_image(png, info, scratch.data(), passes)) throw_png_error();

  properties.width = png_get_image_width(png, info);
  properties.height = png_get_image_height(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) {
    const png_text& t = texts[i];
    std::string value;
    if (t.text_length != 0)
      value = latin1_to_utf8(t.text, t.text_length);
    else if (t.itxt_length != 0)
      value.assign(t.text, t.itxt_length);
    properties.text.insert_or_assign(std::string(t.key), std::move(value));
  }
  png_timep time = nullptr;
  if (png_get_tIME(png, info, &time)) {
    // Boost refuses a bad year, month or day; the time of day just adds up.
    const boost::gregorian::date day(time->year, time->month, time->day);
    properties.modification_time = boost::posix_time::ptime(
        day, boost::posix_time::seconds(std::int64_t{time->hour} * 3600 + time->minute * 60 + time->second));
  }
  return properties;
}

std::string encode_png(const pixel_array& image, const image_properties& properties) {
  if (image.width() == 0 && image.height() == 0) return {};
  png_time time = png_time_of(properties.modification_time);

  const auto width = static_cast<png_uint_32>(std::max(image.width(), 0));
  const auto height = static_cast<png_uint_32>(std::max(image.height(), 0));
  std::vector<png_byte> pixels(std::size_t{width} * height * 4);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 r = 0; r < height; ++r) {
    rows[r] = pixels.data() + std::size_t{r} * width * 4;
    for (png_uint_32 c = 0; c < width; ++c)
      straight_rgba(image(image.x0() + int(c), image.y0() + int(r)), rows[r] + std::size_t{c} * 4);
  }

  char no_language[] = "";
  std::vector<png_text> text;
  text.reserve(properties.text.size());
  for (const auto& [keyword, value] : properties.text) {
    png_text t{};
    t.compression = PNG_ITXT_COMPRESSION_NONE;
    t.key = const_cast<char*>(keyword.c_str());
    t.text = const_cast<char*>(value.c_str());
    t.text_length = 0;
    t.itxt_length = value.size();
    t.lang = no_language;
    t.lang_key = no_language;
    text.push_back(t);
  }

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  if (!png) throw std::bad_alloc();
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  std::string file;
  png_set_write_fn(png, &file, write_callback, flush_callback);
  const png_image_data data{width, height, rows.data(), &time, text.data(), static_cast<int>(text.size())};
  const bool written = write_image(png, info, &data);
  png_destroy_write_struct(&png, &info);
  if (!written) throw_png_error();
  return file;
}

}  // namespace corvane
