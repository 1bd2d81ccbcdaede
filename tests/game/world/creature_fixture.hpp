// A creature whose sprite, box, side and death each test sets, an object
// that records the damage it takes, the sprite tile sets they draw from, and
// a fixture that also clears the map and the actors' double around a test.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/world/creature.hpp"
#include "recording_actors.hpp"
#include "support/tile_content.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

class test_creature : public creature {
 public:
  test_creature() = default;
  test_creature(int x, int y, int flag_id = -1) : creature(x, y, flag_id) {}

  std::vector<sprite_layer> appearance() const override { return layers; }
  bool facing_right() const override { return right; }
  void on_death() override { ++deaths; }
  bool is_dead() const override { return dead; }
  bool has_green_blood() const override { return green; }
  int alignment() const override { return side; }
  int width() const override { return w; }
  int height() const override { return h; }
  void take_damage(int amount, int type) override { damage.push_back({amount, type}); }

  std::vector<sprite_layer> layers;
  bool right = true, dead = false, green = false;
  int side = 0, w = 32, h = 32, deaths = 0;
  std::vector<std::pair<int, int>> damage;
};

class damage_target : public box_entity {
 public:
  damage_target(int x, int y, int side) : box_entity(x, y), side(side) {}
  int alignment() const override { return side; }
  void take_damage(int amount, int type) override { damage.push_back({amount, type}); }

  int side;
  std::vector<std::pair<int, int>> damage;
};

// "creature32", 32 x 32 tiles:
//   0 opaque everywhere, 1 transparent everywhere,
//   2 the pieces pattern (see creature_pieces_test.cpp),
//   3 opaque only in its top-left 4 x 4 pixels.
// "creature16", 16 x 16: tile 0 opaque everywhere.
// "creature16x8", 16 wide and 8 high: tile 0 opaque everywhere.
// "rows4x4", 4 x 4: tile 0 with each row its own colour, row_colours.
inline constexpr int opaque_tile = 0, clear_tile = 1, pattern_tile = 2, corner_tile = 3;

inline constexpr std::uint32_t sprite_colour = 0x00c08040;
inline constexpr std::uint32_t no_colour = 0xff000000;
inline constexpr std::uint32_t row_colours[4] = {0x00ff0000, 0x0000ff00, 0x000000ff, 0x00ffff00};

// Opaque at box-local (x, y) of the pieces pattern.
inline bool pattern_opaque(int x, int y) {
  if (x < 16 && y < 16) return true;                                      // a whole 16-pixel cell
  if (x >= 16 && x < 24 && y < 8) return true;                            // an 8-pixel quarter
  if (x >= 28 && y >= 4 && y < 8) return true;                            // a 4-pixel cell
  if (x < 16 && y >= 16) return (x == 0 || x == 15) && (y == 16 || y == 31);  // corners only
  if (x >= 16 && x < 24 && y >= 24) return !(x == 23 && y == 31);        // all but one corner
  return false;
}

inline void mount_creature_tiles() {
  // Kept for the process: the tile set cache keeps what it loaded.
  static const tile_content files;
  static const bool written = [] {
    content::tile_set_file big(32, 32);
    std::vector<std::uint32_t> pattern(32 * 32), corner(32 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        pattern[y * 32 + x] = pattern_opaque(x, y) ? sprite_colour : no_colour;
        corner[y * 32 + x] = x < 4 && y < 4 ? sprite_colour : no_colour;
      }
    const int solid = big.add_filled_picture(sprite_colour), clear = big.add_filled_picture(no_colour);
    const int patterned = big.add_picture(pattern), cornered = big.add_picture(corner);
    big.add_tile(opaque_tile, {static_cast<std::uint16_t>(solid)});
    big.add_tile(clear_tile, {static_cast<std::uint16_t>(clear)});
    big.add_tile(pattern_tile, {static_cast<std::uint16_t>(patterned)});
    big.add_tile(corner_tile, {static_cast<std::uint16_t>(cornered)});
    files.put_tileset("creature32", big);
    content::tile_set_file small(16, 16);
    small.add_tile(0, {static_cast<std::uint16_t>(small.add_filled_picture(sprite_colour))});
    files.put_tileset("creature16", small);
    content::tile_set_file wide(16, 8);
    wide.add_tile(0, {static_cast<std::uint16_t>(wide.add_filled_picture(sprite_colour))});
    files.put_tileset("creature16x8", wide);
    content::tile_set_file rows(4, 4);
    std::vector<std::uint32_t> striped(4 * 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) striped[y * 4 + x] = row_colours[y];
    rows.add_tile(0, {static_cast<std::uint16_t>(rows.add_picture(striped))});
    files.put_tileset("rows4x4", rows);
    return true;
  }();
  (void)written;
}

inline sprite_layer layer_of(const char* set, int tile, int x_offset = 0, int y_offset = 0, bool effects = true,
                             int flags = 0) {
  sprite_layer l;
  l.tile = tile_ref(set, tile, flags);
  l.x_offset = x_offset;
  l.y_offset = y_offset;
  l.effects = effects;
  return l;
}

inline boost::intrusive_ptr<test_creature> make_creature(int x, int y, std::vector<sprite_layer> layers = {}) {
  boost::intrusive_ptr<test_creature> c(new test_creature(x, y));
  c->layers = std::move(layers);
  return c;
}

class CreatureTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    mount_creature_tiles();
    clear_world();
  }
  void TearDown() override {
    clear_world();
    WorldTest::TearDown();
  }

  static void clear_world() {
    game::set_current_level(nullptr);
    game::current().level_map = nullptr;
    game::current().frame_count = 0;
    actors_double().particles.clear();
    actors_double().bubbles.clear();
  }
};

}  // namespace corvane::vantrel::testing
