// The "status_bars" tile set of the world tests, 16 x 16 tiles 0 to 11:
// the three frames (0 first segment, 1 further segments, 2 right end) are
// grey rims open in the middle, so the fill shows through; then per bar
// kind a solid cap, fill and end fill. Each tile's top-left pixel has a
// colour of its own, which tells the tiles apart in recorded draws.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "support/tile_content.hpp"

namespace corvane::vantrel::testing {

inline constexpr std::array<std::uint32_t, 12> bar_tile_colours{
    0x00a0a0a0, 0x00909090, 0x00b0b0b0,  // frames
    0x00800000, 0x00e02020, 0x00ff6060,  // life: cap, fill, end fill
    0x00000080, 0x002020e0, 0x006060ff,  // mana
    0x00006000, 0x0020c020, 0x0060ff60,  // monsters
};

// The tile whose top-left pixel has that colour; -1 for none.
inline int bar_tile_of(std::uint32_t colour) {
  const auto it = std::find(bar_tile_colours.begin(), bar_tile_colours.end(), colour);
  return it == bar_tile_colours.end() ? -1 : static_cast<int>(it - bar_tile_colours.begin());
}

// Once per process: the bars' handle keeps the set it loaded first.
inline void mount_bar_tiles() {
  static const tile_content files;
  static const bool written = [] {
    content::tile_set_file set(16, 16);
    for (int tile = 0; tile < 12; ++tile) {
      const std::uint32_t colour = bar_tile_colours[static_cast<std::size_t>(tile)];
      std::vector<std::uint32_t> pixels(16 * 16, colour);
      if (tile < 3)
        for (int y = 2; y < 14; ++y) std::fill_n(pixels.begin() + y * 16, 16, 0xff000000u);
      set.add_tile(tile, {static_cast<std::uint16_t>(set.add_picture(pixels))});
    }
    files.put_tileset("status_bars", set);
    return true;
  }();
  (void)written;
}

}  // namespace corvane::vantrel::testing
