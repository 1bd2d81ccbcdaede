// PNG files written straight through libpng, for feeding the decoder cases
// it must handle (palettes, grey, 16 bits, interlacing, text chunks).
#pragma once

#include <png.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

struct png_fixture {
  png_uint_32 width = 1;
  png_uint_32 height = 1;
  int bit_depth = 8;
  int color_type = PNG_COLOR_TYPE_RGB;
  int interlace = PNG_INTERLACE_NONE;
  // Each row as stored in the file (packed samples, big-endian 16-bit).
  std::vector<std::string> rows;
  std::vector<png_color> palette;
  std::vector<png_byte> transparency;  // tRNS entries for a palette
  std::optional<png_color_8> significant_bits;
  // tEXt chunks (zTXt when compress_text), Latin-1 as given.
  std::vector<std::pair<std::string, std::string>> text;
  bool compress_text = false;
  std::optional<png_time> time;
};

// Fails the calling test (and returns "") when libpng refuses the fixture.
std::string write_png_fixture(const png_fixture& fixture);

// The file's pixels as straight 8-bit RGBA, through libpng's simplified API.
std::string read_rgba_with_libpng(const std::string& file);

}  // namespace corvane::test
