// What the title screen shows, for the tests that run it: the "title" tile
// set (tile 0 a plain 320 x 64 picture) and the "drow_cavern1" backdrop, a
// 4 x 2 map over the interface fixtures' "misc16x16" whose first column is
// tile 1 and the rest tile 5.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/content/res_archive_writer.hpp"
#include "tools/content/tile_map_writer.hpp"
#include "tools/content/tile_set_writer.hpp"

namespace corvane::vantrel::testing {

inline constexpr std::uint32_t title_picture_colour = 0x00d0a040;
inline constexpr int backdrop_pixel_width = 64;

// Archive names and bytes.
inline std::vector<content::archive_entry> title_screen_files() {
  content::tile_set_file title(320, 64);
  title.add_tile(0, {static_cast<std::uint16_t>(title.add_filled_picture(title_picture_colour))});
  std::map<char, content::map_cell_legend> legend;
  legend['a'].tiles[0] = 1;
  legend['b'].tiles[0] = 5;
  const content::tile_map_file backdrop("misc16x16", {"abbb", "abbb"}, legend);
  return {{"tilesets/title.vantrel_tileset", title.bytes()}, {"maps/drow_cavern1.vantrel_map", backdrop.bytes()}};
}

}  // namespace corvane::vantrel::testing
