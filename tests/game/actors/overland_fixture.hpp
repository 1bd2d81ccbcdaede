// The overland player's tests: her three picture sets (each tile framed in
// a colour of its own, so a drawn tile can be told by its corner pixel, with
// a figure inside for the screenshots) and a fixture that lays out an
// overland playfield from cell codes, puts her on a cell and counts the
// level's step script runs.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/actors/overland_mounts.hpp"
#include "game/actors/overland_player.hpp"
#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "game/world/area.hpp"
#include "game/world/level.hpp"
#include "player_fixture.hpp"

namespace corvane::vantrel::testing {

// Frame colours: "overland_ilvar" tiles 0-5, "overland_boat" tiles 0-5,
// "overland_dragon" tile 0.
inline constexpr std::uint32_t ilvar_frames[] = {0x00f0d0a0, 0x00f0d0a1, 0x00f0d0a2,
                                                 0x00f0d0a3, 0x00f0d0a4, 0x00f0d0a5};
inline constexpr std::uint32_t boat_frames[] = {0x00806040, 0x00806041, 0x00806042,
                                                0x00806043, 0x00806044, 0x00806045};
inline constexpr std::uint32_t dragon_frame = 0x00c03020;

// 32 x 32: a one-pixel frame of `frame`, then what `inside` paints (an
// empty colour leaves the pixel clear).
inline std::vector<std::uint32_t> framed_picture(std::uint32_t frame,
                                                 const std::function<std::uint32_t(int x, int y)>& inside) {
  std::vector<std::uint32_t> pixels(32 * 32, 0xff000000u);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
      const std::uint32_t c = edge ? frame : inside(x, y);
      if (c) pixels[static_cast<std::size_t>(y * 32 + x)] = c;
    }
  return pixels;
}

// A small figure: a head and a robe, in the middle of the cell or higher
// when it sits in something.
inline std::uint32_t figure_pixel(int x, int y, int lift) {
  const int dx = x - 16, dy = y - (10 - lift);
  if (dx * dx + dy * dy <= 12) return heroine_colour;
  if (y >= 14 - lift && y < 28 - lift && std::abs(dx) <= 2 + (y - 14 + lift) / 3) return robe_colour;
  return 0;
}

inline std::uint32_t hull_pixel(int x, int y) {
  return y >= 20 && y < 28 && x >= 4 + (y - 20) / 2 && x < 28 - (y - 20) / 2 ? 0x00704020 : 0;
}

inline std::uint32_t dragon_pixel(int x, int y) {
  const int dx = x - 16, dy = y - 18;
  if (dx * dx / 4 + dy * dy <= 16) return 0x0030a040;          // body
  if (y >= 8 && y < 18 && std::abs(dx) >= 6 && std::abs(dx) <= 6 + (18 - y)) return 0x0050c060;  // wings
  return figure_pixel(x, y, 6);
}

inline const world_content& overland_content() {
  static const world_content* const files = [] {
    auto* f = new world_content;
    auto put = [&](const std::string& name, int count, const std::function<std::vector<std::uint32_t>(int)>& picture) {
      content::tile_set_file set(32, 32);
      for (int tile = 0; tile < count; ++tile)
        set.add_tile(tile, {static_cast<std::uint16_t>(set.add_picture(picture(tile)))});
      f->put_tileset(name, set);
    };
    put("overland_ilvar", 6, [](int tile) {
      // The travelling pictures (odd tiles) step sideways.
      return framed_picture(ilvar_frames[tile], [tile](int x, int y) { return figure_pixel(x - tile % 2 * 2, y, 0); });
    });
    put("overland_boat", 6, [](int tile) {
      return framed_picture(boat_frames[tile], [tile](int x, int y) {
        const std::uint32_t hull = hull_pixel(x, y);
        return hull ? hull : tile == 4 ? 0 : figure_pixel(x, y, 6);
      });
    });
    put("overland_dragon", 1, [](int) { return framed_picture(dragon_frame, dragon_pixel); });
    return f;
  }();
  return *files;
}

class OverlandTest : public PlayerTest {
 protected:
  // Map codes of the legend characters beside probe_map's: 'L' land that
  // the dragon may come down on (12), '~' water, '^' mountains, 'X'
  // impassable, 'h' high land (20: passable, no landing).
  static const std::map<char, int>& overland_codes() {
    static const std::map<char, int> codes = {
        {'L', 12}, {'~', overland_cell::water}, {'^', overland_cell::mountains}, {'X', overland_cell::impassable},
        {'h', 20}};
    return codes;
  }

  void SetUp() override {
    // A test without an SDL guard keeps what it loaded, a missing set too:
    // the sets are read again from the folder below.
    clear_tilemap_cache();
    clear_tileset_cache();
    PlayerTest::SetUp();
    overland_content();
  }
  void TearDown() override {
    traveller.reset();
    PlayerTest::TearDown();
  }

  // A 20 x 15 overland playfield of code 0 with the cells given, and a step
  // script that counts its runs in "$steps" and leaves the code it was
  // given in "$step_code".
  void use_overland(const std::vector<std::tuple<int, int, char>>& cells = {}, std::uint8_t extra_flags = 0) {
    map = use_probe_map(probe_grid(20, 15, cells), Level::overland | extra_flags, overland_codes());
    std::vector<token> tokens;
    tokenize("$steps = $steps + 1\n$step_code = arg\n", tokens, "test");
    game::current_level()->on_step_script = compile(area_symbols(), token_cursor(tokens), {});
  }

  // The unit coordinate of the middle of cell c.
  static constexpr int middle(int c) { return c * 256 + overland_player::cell_middle; }
  // The pixel of the middle of cell c.
  static constexpr int middle_pixel(int c) { return c * 32 + 16; }

  // Standing in the middle of cell (cx, cy), travelling in dir, in the mode.
  overland_player& place(int cx, int cy, int mode = overland_mode::on_foot, int dir = 2) {
    traveller.reset(new overland_player(middle_pixel(cx), middle_pixel(cy), dir, false));
    traveller->mode = mode;
    game::add_object(traveller);
    return *traveller;
  }

  template <typename T>
  static boost::intrusive_ptr<T> put(int cx, int cy) {
    boost::intrusive_ptr<T> obj(new T(middle_pixel(cx), middle_pixel(cy)));
    game::add_object(obj);
    return obj;
  }

  static int steps() { return game::game_variable("steps"); }

  boost::intrusive_ptr<overland_player> traveller;
};

}  // namespace corvane::vantrel::testing
