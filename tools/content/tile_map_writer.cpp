/*
 * Serialises a text grid into a map file: bytes writes the header fields, then looks up each
 * character in the legend and emits that cell's layer words and attribute bytes. The constructor
 * only stores its arguments, so bad input surfaces when bytes runs.
 */
#include "tools/content/tile_map_writer.hpp"

#include <sstream>
#include <stdexcept>

#include "util/binary_io.hpp"

namespace corvane::content {

namespace {

// Adding one turns no_tile (-1) into 0 and tile 0 into 1; the largest, 0x7ffe, becomes 0x7fff,
// still positive as int16.
std::uint16_t layer_word(int tile) {
  if (tile < no_tile || tile > max_map_tile) throw std::invalid_argument("tile number outside the map's range");
  return static_cast<std::uint16_t>(tile + 1);
}

}  // namespace

tile_map_file::tile_map_file(std::string tileset, std::vector<std::string> rows, std::map<char, map_cell_legend> legend)
    : tileset(std::move(tileset)), rows(std::move(rows)), legend(std::move(legend)) {}

std::string tile_map_file::bytes() const {
  std::ostringstream out;
  write_binary(out, std::int32_t{0});
  write_binary(out, tileset);
  write_binary(out, static_cast<std::int32_t>(width()));
  write_binary(out, static_cast<std::int32_t>(height()));
  for (const std::string& row : rows) {
    if (static_cast<int>(row.size()) != width()) throw std::invalid_argument("map rows of unequal length");
    for (const char c : row) {
      const auto found = legend.find(c);
      if (found == legend.end()) throw std::invalid_argument(std::string("no legend for map character '") + c + "'");
      const map_cell_legend& cell = found->second;
      for (const int tile : cell.tiles) write_binary(out, layer_word(tile));
      for (const std::uint8_t byte : {cell.code, cell.shape, cell.flags, cell.upper_start}) write_binary(out, byte);
    }
  }
  return out.str();
}

}  // namespace corvane::content
