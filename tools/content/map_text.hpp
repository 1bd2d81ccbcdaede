// A tile map described as text:
//   tileset NAME
//   legend CHAR L0 L1 L2 L3 [code N] [shape N] [flags N] [upper N]
//   grid
//   ROW
//   ...
// Each Ln is a tile number of layer n or "-" for none; code, shape, flags
// and upper (the first layer in front of the actors) default to 0, 0, 0 and
// 4. Every line after "grid" is one row of cells, one character each, taken
// as it is (a "#" there is a cell); blank lines at the end are dropped.
#pragma once

#include <map>
#include <string>

#include "tools/content/tile_map_writer.hpp"

namespace corvane::content {

// Throws std::invalid_argument naming the line for unknown entries, a
// character given twice or without a legend, ragged rows, a missing grid
// or tile set, and values out of their byte's range.
tile_map_file parse_map_text(const std::string& text);

// Where a map text names its tile set and its legend's codes, for the
// messages about the built map. Never throws: what parse_map_text would
// refuse is left out.
struct map_text_places {
  std::string tileset;
  int tileset_line = 0;
  std::map<int, int> code_lines;  // a legend's code: the first legend line giving it
};
map_text_places map_text_places_of(const std::string& text);

}  // namespace corvane::content
