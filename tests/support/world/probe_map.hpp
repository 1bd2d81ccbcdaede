// Playfields for collision and movement tests, from text grids: made
// straight into a TileMap and put under a fresh current Level, without area
// files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/ui/tile_map.hpp"

namespace corvane::vantrel::testing {

// The grid's legend: '.' empty, '#' full block, 't' top side only, 'l'
// left side only, 'b' bottom side only, '/' floor rising to the right
// (0x10), '\' floor rising to the left (0x20), 'w' water, 'c' a ceiling for
// crawlers, 'f' burning ground; each cell 256 units square, the tiles 32
// pixels. The returned map is the new level's playfield: keep it while that
// level is current. `codes` adds characters for empty cells with a map code
// (a door's 16 to 31, say).
std::unique_ptr<TileMap> use_probe_map(std::vector<std::string> rows, std::uint8_t level_flags = 0,
                                       const std::map<char, int>& codes = {});

// A map of columns x rows empty cells, then the given cells set.
std::vector<std::string> probe_grid(int columns, int rows, const std::vector<std::tuple<int, int, char>>& cells = {});

}  // namespace corvane::vantrel::testing
