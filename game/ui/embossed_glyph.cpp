/*
 * Computes each pixel from its own coverage, the four neighbours for the bevel and the upper-left
 * cell for the shadow.
 */
#include "game/ui/embossed_glyph.hpp"

#include <algorithm>

namespace corvane::vantrel {

quorvellis::bitmap embossed_glyph_image(const byte_array& coverage) {
  const int width = coverage.width(), height = coverage.height();
  // 0 outside the map.
  const auto c = [&](int x, int y) -> int {
    if (x < 0 || x >= width || y < 0 || y >= height) return 0;
    return coverage(coverage.x0() + x, coverage.y0() + y);
  };
  // The extra column and row hold the shadow of the last cells.
  pixel_array pixels(0, 0, width + 1, height + 1);
  for (int y = 0; y <= height; ++y)
    for (int x = 0; x <= width; ++x) {
      // The shadow, black.
      int alpha = c(x - 1, y - 1);
      unsigned int grey = 0;
      if (const int here = c(x, y); here > 0) {
        // Between -510 and 510, so the factor below stays within 129..255 and the level fits a
        // byte. A fully covered left edge has gradient 255: 255 / 8 = 31, level 223.
        const int gradient = c(x + 1, y) + c(x, y + 1) - c(x - 1, y) - c(x, y - 1);
        // Both divisions truncate toward zero.
        const auto level = static_cast<unsigned int>(here * (gradient / 8 + 192) / 255);
        grey = level << 16 | level << 8 | level;
        alpha = std::max(alpha, here);
      }
      // The top byte holds transparency, hence 255 - alpha.
      pixels(x, y) = static_cast<unsigned int>(255 - alpha) << 24 | grey;
    }
  return quorvellis::bitmap(pixels);
}

}  // namespace corvane::vantrel
