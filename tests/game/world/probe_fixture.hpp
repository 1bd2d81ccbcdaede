// Maps for the collision tests, written from a text grid, and a test
// object whose box and collision flags each case sets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ui/tile_map.hpp"
#include "support/tile_content.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

class probe_entity : public box_entity {
 public:
  bool is_solid() const override { return solid; }
  bool is_underwater_only() const override { return underwater_only; }
  bool is_ceiling_crawler() const override { return ceiling_crawler; }
  bool can_leave_room() const override { return leaves_room; }
  bool ignores_walls() const override { return ghost; }

  // Puts the box's top-left corner at (left, top), 1/8 pixel.
  void place(int left, int top) { set_position(left + 8 * hot_spot_x(), top + 8 * hot_spot_y()); }
  int left() const { return x() - 8 * hot_spot_x(); }
  int top() const { return y() - 8 * hot_spot_y(); }

  bool solid = false, underwater_only = false, ceiling_crawler = false, leaves_room = true, ghost = false;
};

inline boost::intrusive_ptr<probe_entity> make_prober(int left, int top, int w = 32, int h = 32, int cut = 0) {
  boost::intrusive_ptr<probe_entity> e(new probe_entity);
  e->w = w;
  e->h = h;
  e->cut = cut;
  e->place(left, top);
  return e;
}

// The grid's legend: '.' empty, '#' full block, 't' top side only, 'l'
// left side only, 'b' bottom side only, '/' floor rising to the right
// (0x10), '\' floor rising to the left (0x20), 'w' water, 'c' a ceiling for
// crawlers, 'f' burning ground; each cell 256 units square, the tiles 32
// pixels.
class ProbeTest : public WorldTest {
 protected:
  void TearDown() override {
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
    WorldTest::TearDown();
  }

  // Makes the map the current level's playfield.
  void use_map(std::vector<std::string> rows, std::uint8_t level_flags = 0) {
    // Kept for the process: the tile set cache may load it again later.
    static const tile_content* const files = [] {
      auto* f = new tile_content;
      f->put_tileset("probe_tiles", content::tile_set_file(32, 32));
      return f;
    }();
    (void)files;
    auto cell = [](int shape, int flags = 0) {
      content::map_cell_legend c;
      c.shape = static_cast<std::uint8_t>(shape);
      c.flags = static_cast<std::uint8_t>(flags);
      return c;
    };
    const std::map<char, content::map_cell_legend> legend = {
        {'.', cell(0)},    {'#', cell(0x0f)}, {'t', cell(0x01)},   {'l', cell(0x02)}, {'b', cell(0x04)},
        {'/', cell(0x10)}, {'\\', cell(0x20)}, {'w', cell(0, 0x01)}, {'c', cell(0, 0x08)},
        {'f', cell(0, 0x10)},
    };
    map = std::make_unique<TileMap>("probe_map", content::tile_map_file("probe_tiles", std::move(rows), legend).bytes());
    auto level = boost::make_shared<Level>();
    level->map = map.get();
    level->flags = level_flags;
    game::set_current_level(level);
  }

  // A map of columns x rows empty cells, then the given cells set.
  static std::vector<std::string> grid(int columns, int rows, const std::vector<std::tuple<int, int, char>>& cells = {}) {
    std::vector<std::string> g(rows, std::string(columns, '.'));
    for (const auto& [c, r, ch] : cells) g[r][c] = ch;
    return g;
  }

  std::unique_ptr<TileMap> map;
};

}  // namespace corvane::vantrel::testing
