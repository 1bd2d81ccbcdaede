#include "util/freetype_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <boost/weak_ptr.hpp>

#include "util/log.hpp"

namespace corvane {

namespace {

// 26.6 fixed point rounded up to whole pixels.
int ceil6(FT_Long v) { return static_cast<int>((v + 63) >> 6); }

void shut_down_library(FT_Library* holder) {
  if (FT_Done_FreeType(*holder) != 0) {
    try {
      log(log_error, "Unable to shut down freetype library");
    } catch (...) {
      // A deleter must not throw.
    }
  }
  delete holder;
}

// Held weakly, so the library lives exactly as long as some face does.
boost::weak_ptr<FT_Library>& shared_library() {
  static boost::weak_ptr<FT_Library> library;
  return library;
}

boost::shared_ptr<FT_Library> acquire_library() {
  if (boost::shared_ptr<FT_Library> live = shared_library().lock()) return live;
  auto holder = std::make_unique<FT_Library>();
  if (FT_Init_FreeType(holder.get()) != 0) throw std::runtime_error("Unable to load freetype library");
  // On failure the shared pointer calls the deleter itself.
  boost::shared_ptr<FT_Library> library(holder.release(), shut_down_library);
  shared_library() = library;
  return library;
}

// The most pixels a rendered glyph may span either way: so many ems of its
// pixel size and a margin for the smallest sizes. The Latin-1 glyphs of 32
// fonts measured span at most 1.4 ems; a few hundred bytes of font can
// claim megapixels for one, which then draws nothing.
constexpr std::uint64_t max_glyph_ems = 4;
constexpr std::uint64_t glyph_margin = 16;

// The bytes one row of the bitmap's pixels takes.
std::size_t row_bytes(const FT_Bitmap& bitmap) {
  return bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (std::size_t{bitmap.width} + 7) / 8 : bitmap.width;
}

// The coverage of pixel i in a row of the rendered bitmap.
unsigned char coverage(const FT_Bitmap& bitmap, const unsigned char* row, unsigned int i) {
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
  return row[i];
}

}  // namespace

freetype_face::freetype_face(const std::string& font_file) : library(acquire_library()), data(font_file) {
  if (FT_New_Memory_Face(*library, reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()),
                         0, &face) != 0)
    throw std::runtime_error("Unable to load font");
}

freetype_face::~freetype_face() { FT_Done_Face(face); }

void freetype_face::set_size(int pixel_size) {
  if (pixel_size == size) return;
  // FreeType would take a negative size as a huge unsigned one.
  if (pixel_size < 0 || FT_Set_Pixel_Sizes(face, pixel_size, pixel_size) != 0)
    throw std::runtime_error("Unable to set font size");
  // From the global bounding box, not from the ascender and descender.
  const FT_Fixed y_scale = face->size->metrics.y_scale;
  ascent_ = ceil6(FT_MulFix(face->bbox.yMax, y_scale));
  descent_ = -ceil6(FT_MulFix(face->bbox.yMin, y_scale));
  line_height_ = ceil6(FT_MulFix(face->height, y_scale));
  size = pixel_size;
}

int freetype_face::ascent(int pixel_size) {
  set_size(pixel_size);
  return ascent_;
}

int freetype_face::descent(int pixel_size) {
  set_size(pixel_size);
  return descent_;
}

int freetype_face::line_height(int pixel_size) {
  set_size(pixel_size);
  return line_height_;
}

void freetype_face::load_glyph(int pixel_size, unsigned int code) {
  set_size(pixel_size);
  if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) throw std::runtime_error("Unable to load glyph");
}

int freetype_face::advance(int pixel_size, unsigned int code) {
  load_glyph(pixel_size, code);
  return ceil6(face->glyph->metrics.horiAdvance);
}

byte_array freetype_face::render_glyph(int pixel_size, unsigned int code) {
  set_size(pixel_size);
  if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) throw std::runtime_error("Unable to load glyph");
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // Embedded bitmaps may come one bit per pixel; other modes are not asked
  // for here.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
    throw std::runtime_error("Unable to load glyph");
  const unsigned int w = bitmap.width;
  const unsigned int h = bitmap.rows;
  // A bitmap font's glyph may have a size but no rows of pixels: FreeType
  // gives it no buffer, and it draws nothing, as does one larger than any
  // glyph of its size.
  const std::uint64_t largest = max_glyph_ems * static_cast<std::uint64_t>(size) + glyph_margin;
  if (w == 0 || h == 0 || bitmap.buffer == nullptr || w > largest || h > largest) return byte_array();
  // Rows shorter than their pixels, or a rectangle past the int range,
  // cannot be read as a glyph.
  const std::int64_t x0 = ceil6(face->glyph->metrics.horiBearingX);
  const std::int64_t y0 = -std::int64_t{ceil6(face->glyph->metrics.horiBearingY)};
  const std::int64_t x1 = x0 + w, y1 = y0 + h;
  const auto pitch = static_cast<std::uint64_t>(std::abs(std::int64_t{bitmap.pitch}));
  if (pitch < row_bytes(bitmap) || x1 > INT_MAX || y1 > INT_MAX) throw std::runtime_error("Unable to load glyph");
  byte_array result(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
  // The pitch steps down one row; when negative the rows are stored bottom
  // up and the top row is the last in memory.
  const unsigned char* top = bitmap.buffer;
  if (bitmap.pitch < 0) top -= static_cast<std::ptrdiff_t>(bitmap.pitch) * (h - 1);
  for (unsigned int j = 0; j < h; ++j) {
    const unsigned char* row = top + static_cast<std::ptrdiff_t>(bitmap.pitch) * j;
    for (unsigned int i = 0; i < w; ++i)
      result(static_cast<int>(x0 + i), static_cast<int>(y0 + j)) = coverage(bitmap, row, i);
  }
  return result;
}

int_rect freetype_face::glyph_rect(int pixel_size, unsigned int code) {
  const byte_array glyph = render_glyph(pixel_size, code);
  return {glyph.x0(), glyph.y0(), glyph.x1(), glyph.y1()};
}

}  // namespace corvane
