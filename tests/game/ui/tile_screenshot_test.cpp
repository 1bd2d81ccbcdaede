// A tile map and a tile set as a player sees them, written as PNGs into the
// build tree: a meadow with water, a path, flowers and trees in front of the
// actors' layer; then every tile and one picture in each colour mode,
// effect and turning.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/ui/rect_drawing.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "screen_bitmap.hpp"
#include "support/screenshot_png.hpp"
#include "support/tile_content.hpp"

namespace corvane::vantrel {
namespace {

using content::map_cell_legend;
using content::tile_map_file;
using content::tile_set_file;
using quorvellis::color;

constexpr int tile = 32;
constexpr color see_through = 0xff000000;

color rgb(int r, int g, int b) {
  const auto channel = [](int v) { return static_cast<color>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Small repeatable noise for the textures.
int noise(int x, int y, int seed) { return static_cast<int>((x * 73856093u ^ y * 19349663u ^ seed * 83492791u) % 29u); }

template <class Pixel>
std::vector<color> picture(Pixel pixel) {
  std::vector<color> pixels;
  for (int y = 0; y < tile; ++y)
    for (int x = 0; x < tile; ++x) pixels.push_back(pixel(x, y));
  return pixels;
}

std::vector<color> grass() {
  return picture([](int x, int y) { return rgb(60 + noise(x, y, 1), 140 + noise(x, y, 2) * 2, 50); });
}

std::vector<color> water(int phase) {
  return picture([phase](int x, int y) {
    const bool crest = (x + 2 * y + phase * 6) % 16 < 3;
    return crest ? rgb(150, 200, 240) : rgb(30, 80 + noise(x, y, 3), 170);
  });
}

std::vector<color> path() {
  return picture([](int x, int y) {
    const bool joint = y % 16 == 0 || (x + (y / 16) * 8) % 16 == 0;
    return joint ? rgb(110, 100, 90) : rgb(170 + noise(x, y, 4), 160 + noise(x, y, 4), 140);
  });
}

// A red flower with a yellow heart on nothing.
std::vector<color> flower() {
  return picture([](int x, int y) {
    const int dx = x - 20, dy = y - 12, d = dx * dx + dy * dy;
    if (d < 5) return rgb(250, 220, 40);
    if (d < 26) return rgb(220, 40, 60);
    if (x == 20 && y > 16 && y < 28) return rgb(30, 110, 30);
    return see_through;
  });
}

// A round crown, its rim half transparent (premultiplied).
std::vector<color> crown() {
  return picture([](int x, int y) {
    const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
    if (d < 150) return rgb(20, 90 + noise(x, y, 5) * 2, 30);
    if (d < 220) return 0x80000000u | rgb(10, 50, 15);
    return see_through;
  });
}

// Tiles: 0 grass, 1 water (two frames), 2 path, 3 flower, 4 crown,
// 5 the crown mirrored.
tile_set_file meadow_set() {
  tile_set_file set(tile, tile);
  const auto grass_picture = static_cast<std::uint16_t>(set.add_picture(grass()));
  const auto water_a = static_cast<std::uint16_t>(set.add_picture(water(0)));
  const auto water_b = static_cast<std::uint16_t>(set.add_picture(water(1)));
  const auto path_picture = static_cast<std::uint16_t>(set.add_picture(path()));
  const auto flower_picture = static_cast<std::uint16_t>(set.add_picture(flower()));
  const auto crown_picture = static_cast<std::uint16_t>(set.add_picture(crown()));
  set.add_tile(0, {grass_picture});
  set.add_tile(1, {water_a, water_b});
  set.add_tile(2, {path_picture});
  set.add_tile(3, {flower_picture});
  set.add_tile(4, {crown_picture});
  set.add_tile(5, {static_cast<std::uint16_t>(crown_picture | frame_mirror_x)});
  return set;
}

map_cell_legend cell(std::array<int, 4> tiles, int upper_start = 4) {
  map_cell_legend c;
  c.tiles = tiles;
  c.upper_start = static_cast<std::uint8_t>(upper_start);
  return c;
}

constexpr int none = content::no_tile;

tile_map_file meadow_map() {
  return tile_map_file("meadow",
                       {"gggggfggggwwwwgggggg", "ggtgggggggwwwwwggfgg", "gggggppppppwwwwggggg",
                        "gfgggpggggpgwwwggtgg", "gggggpggfgpggwwggggg", "ppppppggggppppwwpppp",
                        "ggggggggggggggwwgggg", "ggfggtggggggggwwgfgg", "ggggggggfgggggwwgggg",
                        "gggggggggggggwwwgggg", "gtgggfgggtgggwwggggg", "gggggggggggggwwgggfg",
                        "ggggfgggggggwwwggggg", "ggtggggggfggwwgggtgg", "ggggggggggggwwgggggg"},
                       {{'g', cell({0, none, none, none})},
                        {'f', cell({0, 3, none, none})},
                        {'t', cell({0, 3, 4, none}, 2)},
                        {'w', cell({1, none, none, none})},
                        {'p', cell({2, none, none, none})}});
}

class TileScreenshot : public testing::ScreenBitmapTest {
 protected:
  TileScreenshot() {
    files.put_tileset("meadow", meadow_set());
    files.put_map("meadow", meadow_map());
  }

  // Opaque in the screenshot: the transparency byte left out.
  color at(int x, int y) const { return screen.pixel(x, y) & 0x00ffffff; }

  testing::tile_content files;
};

TEST_F(TileScreenshot, MapFillsTheScreenWithItsLayers) {
  const auto map = get_tilemap("meadow");
  ASSERT_EQ(map->width(), 20);
  ASSERT_EQ(map->height(), 15);
  map->draw_pixels(0, 0, 0, map_select_lower);
  map->draw_pixels(0, 0, 0, map_select_upper);
  corvane::testing::write_screenshot_png(screen, "ui-tile-map.png");
  // Grass at the top-left, water at column 10, the path along row 5, a
  // flower's heart in cell (5, 0) and a crown over cell (2, 1).
  EXPECT_EQ(at(1, 1), grass()[tile + 1]);
  EXPECT_EQ(at(10 * tile + 5, 3), water(0)[3 * tile + 5]);
  EXPECT_EQ(at(7, 5 * tile + 9), path()[9 * tile + 7]);
  EXPECT_EQ(at(5 * tile + 20, 12), rgb(250, 220, 40));
  EXPECT_EQ(at(2 * tile + 16, tile + 16), crown()[16 * tile + 16]);
  EXPECT_TRUE(drawn().size() == 640u * 480u) << "every pixel covered";
}

TEST_F(TileScreenshot, SetShowsEveryTileModeAndTurning) {
  const auto set = get_tileset("meadow");
  fill_rect(0, 0, 640, 480, 0x00283040);
  // Row 1: every tile; the water in its second frame too.
  for (int index = 0; index < set->tile_slots(); ++index) set->tile(index)->draw(16 + index * 48, 16, 0, 0);
  set->tile(1)->draw(16 + 6 * 48, 16, 1, 0);
  // Row 2: the flower in the eight colour modes. The glow holds only the
  // rings around the shape and is larger: drawn whole around the flower's
  // place, the flower itself on top.
  for (int mode = 0; mode < 8; ++mode) {
    const int x = 16 + mode * 64, y = 96;
    if (mode != tile_glow_mode) {
      set->draw_image(x, y, 5, mode);
      continue;
    }
    const int half = tile_glow_margin / 2;
    set->draw_image_part(x - half, y - half, 5, mode, 0, 0, tile + tile_glow_margin, tile + tile_glow_margin);
    set->draw_image(x, y, 5, 0);
  }
  // Row 3: the grass plain, underwater, mono, darkened and translucent.
  const int effects[] = {0, tile_underwater, tile_mono, tile_darkened, tile_translucent_a, tile_translucent_b,
                         tile_translucent_a | tile_translucent_b, tile_additive};
  for (int i = 0; i < 8; ++i) set->tile(0)->draw(16 + i * 64, 176, 0, effects[i]);
  // Row 4: the path mirrored and turned.
  const int turns[] = {0, tile_mirror_x, tile_mirror_y, tile_transpose, tile_transpose | tile_mirror_x};
  for (int i = 0; i < 5; ++i) set->tile(2)->draw(16 + i * 64, 256, 0, turns[i]);
  corvane::testing::write_screenshot_png(screen, "ui-tile-set.png");

  EXPECT_EQ(at(16 + 3 * 48 + 20, 16 + 12), rgb(250, 220, 40));
  EXPECT_EQ(at(16 + 6 * 48 + 5, 16 + 3), water(1)[3 * tile + 5]);
  // The glow lights the background just outside the flower's petals.
  const int glow_x = 16 + tile_glow_mode * 64;
  EXPECT_NE(at(glow_x + 26, 96 + 12), 0x00283040u);
  // Colour mode 4 is white wherever the picture has a shape.
  EXPECT_EQ(at(16 + 4 * 64 + 20, 96 + 12), 0x00ffffffu);
  // Mono is grey.
  const color mono = at(16 + 2 * 64 + 3, 176 + 3);
  EXPECT_EQ(mono & 0xff, (mono >> 8) & 0xff);
  EXPECT_EQ(mono & 0xff, (mono >> 16) & 0xff);
  // Mirrored left to right.
  for (const int x : {0, 9, 31}) EXPECT_EQ(at(16 + 64 + x, 256 + 5), path()[5 * tile + (tile - 1 - x)]) << x;
}

}  // namespace
}  // namespace corvane::vantrel
