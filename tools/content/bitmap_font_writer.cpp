/*
 * Turns glyph pixels into the bytes of a bitmap font by setting single bits in one zeroed array.
 * Pixel reads and writes both pass through row_index, which rejects bad coordinates before the
 * array is touched.
 */
#include "tools/content/bitmap_font_writer.hpp"

#include <stdexcept>

namespace corvane::content {

std::size_t bitmap_font_glyphs::row_index(int code, int x, int y) {
  if (code < 0 || code >= glyph_count) throw std::out_of_range("Bitmap font glyph code out of range");
  if (x < 0 || x >= glyph_size || y < 0 || y >= glyph_size)
    throw std::out_of_range("Bitmap font pixel outside the 8 x 8 glyph");
  // Row 3 of glyph 65 is byte 65 * 8 + 3 = 523; x selects a bit in it.
  return static_cast<std::size_t>(code * glyph_size + y);
}

void bitmap_font_glyphs::set_ink(int code, int x, int y, bool ink) {
  std::uint8_t& row = rows[row_index(code, x, y)];
  const auto bit = static_cast<std::uint8_t>(1u << x);
  row = ink ? static_cast<std::uint8_t>(row | bit) : static_cast<std::uint8_t>(row & ~bit);
}

bool bitmap_font_glyphs::ink(int code, int x, int y) const { return (rows[row_index(code, x, y)] >> x) & 1; }

void bitmap_font_glyphs::fill(int code) {
  for (int y = 0; y < glyph_size; ++y)
    for (int x = 0; x < glyph_size; ++x) set_ink(code, x, y);
}

std::string bitmap_font_glyphs::fnt_bytes() const { return std::string(rows.begin(), rows.end()); }

}  // namespace corvane::content
