// A tile set made from a picture sheet and a tile list. The sheet is cut
// into cells of the set's picture size, numbered from 0 left to right, top
// to bottom; the list says which cells make the frames of which tile:
//   size WIDTH HEIGHT              (first; the picture size)
//   version N                      (optional; 1 unless given, 0 the old layout)
//   tile NUMBER FRAME... [flags N]
//   tiles FIRST LAST CELL          (tile FIRST + i is cell CELL + i alone)
// A frame is a cell number with any of the suffixes "x" (mirrored
// horizontally), "y" (vertically), "t" (transposed), or "-" for a blank
// frame. Only cells that frames use become pictures, numbered by first use.
#pragma once

#include <string>

#include "tools/content/tile_set_writer.hpp"
#include "util/image/multi_array.hpp"

namespace corvane::content {

// Throws std::invalid_argument (naming the line where there is one) for a
// sheet that is not a whole number of cells, cells past the sheet, tile
// numbers outside 0..65535 or given twice, and more than 8191 pictures.
tile_set_file tile_set_from_sheet(const pixel_array& sheet, const std::string& tile_list);

}  // namespace corvane::content
