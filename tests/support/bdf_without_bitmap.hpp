// A BDF font of one glyph, 'a', with an 8 x 10 bounding box and an advance
// of 8 pixels but no BITMAP lines, at 10 pixels: FreeType renders its glyph
// as an 8 x 10 bitmap with no buffer.
#pragma once

#include <string>

namespace corvane::testing {

inline std::string bdf_without_bitmap() {
  return "STARTFONT 2.1\nFONT f\nSIZE 10 75 75\nFONTBOUNDINGBOX 8 10 0 0\nCHARS 1\n"
         "STARTCHAR a\nENCODING 97\nDWIDTH 8 0\nBBX 8 10 0 0\nENDCHAR\nENDFONT\n";
}

}  // namespace corvane::testing
