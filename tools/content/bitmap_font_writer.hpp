// The ".fnt" bitmap font file: 256 glyphs of 8 x 8 pixels, 8 bytes each in
// code order, one byte per row from the top, bit b the pixel in column b
// (bit 0 leftmost). No header.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvane::content {

class bitmap_font_glyphs {
 public:
  static constexpr int glyph_count = 256;
  static constexpr int glyph_size = 8;
  static constexpr std::size_t file_size = glyph_count * glyph_size;

  // Every glyph starts blank. Codes outside 0..255 and pixels outside the
  // 8 x 8 cell throw std::out_of_range.
  void set_ink(int code, int x, int y, bool ink = true);
  bool ink(int code, int x, int y) const;
  // Every pixel of the glyph inked.
  void fill(int code);

  // The whole 2048-byte file.
  std::string fnt_bytes() const;

 private:
  static std::size_t row_index(int code, int x, int y);

  std::array<std::uint8_t, file_size> rows{};
};

}  // namespace corvane::content
