// The ".vantrel_map" file, written from a text grid: each character of a
// row is one cell, and the legend says what the character stands for. All
// little-endian:
//   int32 header (not read by the game), uint32 length + bytes of the tile
//   set's name, int32 width, int32 height, then the cells row by row, 12
//   bytes each: four uint16 layer words (tile number + 1; 0 no tile), then
//   the bytes code, shape, flags and upper_start.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corvane::content {

inline constexpr int no_tile = -1;
inline constexpr int max_map_tile = 0x7ffe;

struct map_cell_legend {
  // Tile numbers per layer 0..3, or no_tile.
  std::array<int, 4> tiles{no_tile, no_tile, no_tile, no_tile};
  std::uint8_t code = 0;
  std::uint8_t shape = 0;
  std::uint8_t flags = 0;
  // The first layer in front of the actors; 4 puts every layer behind.
  std::uint8_t upper_start = 4;
};

class tile_map_file {
 public:
  // Rows of equal length; a character the legend lacks, rows of unequal
  // length and tile numbers outside no_tile..32766 (the stored
  // word, tile + 1, is read as int16 as well as uint16) throw
  // std::invalid_argument when the bytes are made.
  tile_map_file(std::string tileset, std::vector<std::string> rows, std::map<char, map_cell_legend> legend);

  std::string bytes() const;

  int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
  int height() const { return static_cast<int>(rows.size()); }

 private:
  std::string tileset;
  std::vector<std::string> rows;
  std::map<char, map_cell_legend> legend;
};

}  // namespace corvane::content
