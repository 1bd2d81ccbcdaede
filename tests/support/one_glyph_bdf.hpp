// BDF fonts of one glyph, 'a', at 10 pixels, advancing 8, for the cases
// FreeType hands on from bitmap fonts.
#pragma once

#include <string>
#include <vector>

namespace corvane::testing {

// The glyph's box is width x height pixels; its BITMAP lines are the rows
// given (hex), and there are none at all when no row is: FreeType then
// renders the glyph as a bitmap of that size with no buffer.
inline std::string one_glyph_bdf(int width, int height, const std::vector<std::string>& rows = {}) {
  const std::string box = std::to_string(width) + " " + std::to_string(height);
  std::string bdf = "STARTFONT 2.1\nFONT f\nSIZE 10 75 75\nFONTBOUNDINGBOX 8 10 0 0\nCHARS 1\n"
                    "STARTCHAR a\nENCODING 97\nDWIDTH 8 0\nBBX " + box + " 0 0\n";
  if (!rows.empty()) bdf += "BITMAP\n";
  for (const std::string& row : rows) bdf += row + "\n";
  return bdf + "ENDCHAR\nENDFONT\n";
}

}  // namespace corvane::testing
