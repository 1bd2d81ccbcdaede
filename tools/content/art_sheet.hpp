// Placeholder art: a sheet of equal cells drawn from plain shapes and
// letters, described as text. Shapes replace the pixels they cover; a new
// cell is transparent.
//   cell WIDTH HEIGHT                 (first)
//   columns N                         (cells per sheet row; 8 unless given)
//   picture                           a new cell
//   copy                              a new cell, a copy of the last one
//   numbered N X Y SCALE COLOUR       N new cells, copies of the last one,
//                                     each with its number 0..N-1 written
//   fill COLOUR
//   rect X Y W H COLOUR
//   frame X Y W H COLOUR              a one-pixel outline
//   ellipse X Y W H COLOUR            filled, inside the rectangle
//   line X0 Y0 X1 Y1 COLOUR
//   text X Y SCALE COLOUR WORDS...    8 x 8 glyphs, each pixel SCALE wide
// Colours are 0xRRGGBB, or 0xAARRGGBB with the opacity first.
#pragma once

#include <string>

#include "tools/content/bitmap_font_writer.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::content {

// In the game's colours (0xTTRRGGBB, premultiplied). Throws
// std::invalid_argument naming the line on a bad entry, a drawing before the
// first cell, or a sheet over 8192 pixels a side.
pixel_array draw_art_sheet(const std::string& description, const bitmap_font_glyphs& glyphs);

// The sheet as a PNG file that is the same for the same pixels (a fixed
// modification time).
std::string art_sheet_png(const pixel_array& sheet);

}  // namespace corvane::content
