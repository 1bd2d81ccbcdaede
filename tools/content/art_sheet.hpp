// Art: a sheet of equal cells drawn from shapes, pixel rows and letters,
// described as text. Shapes and pixels replace the pixels they cover
// (lettering blends over them); a new cell is transparent.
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
//   polygon COLOUR X0 Y0 X1 Y1 X2 Y2 ...  filled: the pixel centres inside
//                                     the closed outline (even-odd)
//   mirror                            the cell flipped left to right
//   text X Y SCALE COLOUR WORDS...    8 x 8 glyphs, each pixel SCALE wide
//   lettering X Y SIZE COLOUR WORDS...  the lettering font at SIZE pixels,
//                                     smoothed, the top of its ascent at Y
//   palette C COLOUR                  the colour of character C in pixels
//   pixels X Y                        rows of palette characters follow, one
//     ROW                             word each, the first at (X, Y); "."
//     ...                             leaves a pixel as it is
//   end
// Colours are 0xRRGGBB, or 0xAARRGGBB with the opacity first.
#pragma once

#include <string>

#include "tools/content/bitmap_font_writer.hpp"
#include "util/image/multi_array.hpp"

namespace corvane {
class freetype_face;
}

namespace corvane::content {

// The face "lettering" draws with: Bitstream Vera Serif Bold, which the
// game's windows use too.
inline constexpr const char* lettering_font_source = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraSeBd.ttf";

// In the game's colours (0xTTRRGGBB, premultiplied). Throws
// std::invalid_argument naming the line on a bad entry, a drawing before the
// first cell, a sheet over 8192 pixels a side, or lettering without a face.
pixel_array draw_art_sheet(const std::string& description, const bitmap_font_glyphs& glyphs,
                           freetype_face* lettering_face = nullptr);

// The sheet as a PNG file that is the same for the same pixels (a fixed
// modification time).
std::string art_sheet_png(const pixel_array& sheet);

}  // namespace corvane::content
