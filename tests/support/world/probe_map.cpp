/*
 * Turns rows of characters into a TileMap in memory and makes it the playfield of a new current
 * level. The caller owns the map, while the level holds a plain pointer to it.
 */
#include "support/world/probe_map.hpp"

#include <map>

#include <boost/make_shared.hpp>

#include "game/world/game_state.hpp"
#include "support/tile_content.hpp"

namespace corvane::vantrel::testing {

std::unique_ptr<TileMap> use_probe_map(std::vector<std::string> rows, std::uint8_t level_flags,
                                       const std::map<char, int>& codes) {
  // Kept for the process: the tile set cache may load it again later.
  static const tile_content files;
  // The comma expression makes this static's initializer write the tile set, so it happens on the
  // first call and later calls reuse the file.
  static const bool written = (files.put_tileset("probe_tiles", content::tile_set_file(32, 32)), true);
  (void)written;
  auto cell = [](int shape, int flags = 0) {
    content::map_cell_legend c;
    c.shape = static_cast<std::uint8_t>(shape);
    c.flags = static_cast<std::uint8_t>(flags);
    return c;
  };
  std::map<char, content::map_cell_legend> legend = {
      {'.', cell(0)},    {'#', cell(0x0f)},  {'t', cell(0x01)},      {'l', cell(0x02)}, {'b', cell(0x04)},
      {'/', cell(0x10)}, {'\\', cell(0x20)}, {'w', cell(0, 0x01)}, {'c', cell(0, 0x08)}, {'f', cell(0, 0x10)},
  };
  for (const auto& [ch, code] : codes) {
    // A character already in the legend loses its shape and flags here, so a code given for '#'
    // makes that cell empty.
    legend[ch] = cell(0);
    legend[ch].code = static_cast<std::uint8_t>(code);
  }
  auto map = std::make_unique<TileMap>("probe_map",
                                       content::tile_map_file("probe_tiles", std::move(rows), legend).bytes());
  auto level = boost::make_shared<Level>();
  level->map = map.get();
  level->flags = level_flags;
  game::set_current_level(level);
  return map;
}

std::vector<std::string> probe_grid(int columns, int rows, const std::vector<std::tuple<int, int, char>>& cells) {
  std::vector<std::string> g(rows, std::string(columns, '.'));
  // Cells are given column first but the grid is indexed row first: {2, 1, '#'} in a 4 x 2 grid
  // gives "....", "..#.". Both must lie inside the grid.
  for (const auto& [c, r, ch] : cells) g[r][c] = ch;
  return g;
}

}  // namespace corvane::vantrel::testing
