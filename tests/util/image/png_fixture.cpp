/*
 * Writes PNG files with features chosen by a fixture, and reads files back as RGBA through libpng
 * for comparison. `write_png_fixture` gathers pointers into the fixture's strings, hands them to
 * `write_raw` for the libpng calls, and collects the output in a string through `append`. The
 * split keeps objects with destructors out of the function that libpng may jump back into.
 */
#include "png_fixture.hpp"

#include <gtest/gtest.h>

namespace corvane::test {

namespace {

void append(png_structp png, png_bytep data, std::size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// A string needs no flushing, but a null callback would select libpng's default, which treats the
// io pointer as a FILE.
void no_flush(png_structp) {}

// Borrows everything it points to, so the fixture and both vectors must outlive the write.
struct raw_fixture {
  const png_fixture* fixture;
  png_bytepp rows;
  png_textp text;
  int text_count;
};

// No object with a destructor lives here: libpng may longjmp back.
bool write_raw(png_structp png, png_infop info, const raw_fixture* raw) {
  // An error in a later libpng call lands here a second time with a non-zero value, so this must
  // come before those calls.
  if (setjmp(png_jmpbuf(png))) return false;
  const png_fixture& f = *raw->fixture;
  png_set_IHDR(png, info, f.width, f.height, f.bit_depth, f.color_type, f.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!f.palette.empty())
    png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
  if (!f.transparency.empty())
    png_set_tRNS(png, info, f.transparency.data(), static_cast<int>(f.transparency.size()), nullptr);
  if (f.significant_bits) png_set_sBIT(png, info, &*f.significant_bits);
  if (f.time) png_set_tIME(png, info, &*f.time);
  if (raw->text_count) png_set_text(png, info, raw->text, raw->text_count);
  png_set_rows(png, info, raw->rows);
  // Writes the whole file in one call and with no conversion, so the rows must already have the
  // file's bit depth and byte order.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::string write_png_fixture(const png_fixture& fixture) {
  std::vector<png_bytep> rows;
  // The pointers refer to the fixture's own strings, and the casts are there because libpng's
  // types are not const.
  for (const std::string& row : fixture.rows)
    rows.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(row.data())));
  std::vector<png_text> text;
  for (const auto& [key, value] : fixture.text) {
    png_text t{};
    t.compression = fixture.compress_text ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    t.key = const_cast<char*>(key.c_str());
    t.text = const_cast<char*>(value.c_str());
    t.text_length = value.size();
    text.push_back(t);
  }
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, append, no_flush);
  // Taken once both vectors are full, because a later push_back could move their storage.
  const raw_fixture raw{&fixture, rows.data(), text.data(), static_cast<int>(text.size())};
  const bool written = write_raw(png, info, &raw);
  // `write_raw` returns normally even after a libpng error, so this cleanup runs in both cases.
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(written) << "libpng refused the fixture";
  return written ? file : std::string();
}

std::string read_rgba_with_libpng(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << image.message;
    return {};
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: a 3 x 1 image gives 12 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
    return {};
  }
  return pixels;
}

}  // namespace corvane::test
