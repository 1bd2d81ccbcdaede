// Maps for the collision tests, written from a text grid, and a test
// object whose box and collision flags each case sets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/tile_content.hpp"
#include "support/world/probe_map.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

class probe_entity : public box_entity {
 public:
  bool is_underwater_only() const override { return underwater_only; }
  bool is_ceiling_crawler() const override { return ceiling_crawler; }
  bool can_leave_room() const override { return leaves_room; }
  bool ignores_walls() const override { return ghost; }

  // Puts the box's top-left corner at (left, top), 1/8 pixel.
  void place(int left, int top) { set_position(left + 8 * hot_spot_x(), top + 8 * hot_spot_y()); }
  int left() const { return x() - 8 * hot_spot_x(); }
  int top() const { return y() - 8 * hot_spot_y(); }

  bool underwater_only = false, ceiling_crawler = false, leaves_room = true, ghost = false;
};

inline boost::intrusive_ptr<probe_entity> make_prober(int left, int top, int w = 32, int h = 32, int cut = 0) {
  boost::intrusive_ptr<probe_entity> e(new probe_entity);
  e->w = w;
  e->h = h;
  e->cut = cut;
  e->place(left, top);
  return e;
}

// Maps from text grids (legend in support/world/probe_map.hpp).
class ProbeTest : public WorldTest {
 protected:
  void TearDown() override {
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
    WorldTest::TearDown();
  }

  // Makes the map the current level's playfield.
  void use_map(std::vector<std::string> rows, std::uint8_t level_flags = 0) {
    map = use_probe_map(std::move(rows), level_flags);
  }

  static std::vector<std::string> grid(int columns, int rows, const std::vector<std::tuple<int, int, char>>& cells = {}) {
    return probe_grid(columns, rows, cells);
  }

  std::unique_ptr<TileMap> map;
};

}  // namespace corvane::vantrel::testing
