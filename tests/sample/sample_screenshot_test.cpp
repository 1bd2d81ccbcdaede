// The sample as a player first sees it, written as PNGs into the build tree:
// the title picture over the cave backdrop with the version, and the first room with the
// heroine at her entry, the two walkers, the coin and the door; and a wall
// of fire columns at the heights one column passes through.
#include <gtest/gtest.h>

#include "game/ui/loop_seams.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/tile_map.hpp"
#include "game/ui/tile_set.hpp"
#include "game/ui/tile_ref.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/title_screen.hpp"
#include "game/ui/screen_bitmap.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class SampleScreenshot : public testing::ScreenBitmapTest {
 protected:
  static void SetUpTestSuite() { resource_archive.add_archive(CORVANE_SAMPLE_ARCHIVE); }

  sdl_guard sdl;
};

TEST_F(SampleScreenshot, TitleOverTheCave) {
  // The title screen as the game draws it, at the clock's start.
  seams::clock = [] { return 0u; };
  IntroInteraction().draw();
  seams::clock = nullptr;
  corvane::testing::write_screenshot_png(screen, "sample-title.png");
  EXPECT_EQ(drawn().size(), 640u * 480u);
  EXPECT_NE(screen.pixel(320, 100), screen.pixel(320, 300));
}

TEST_F(SampleScreenshot, TheFirstRoomWithItsCreatures) {
  const auto room = get_tilemap("caverns_entrance");
  room->draw_pixels(0, 0, 0, map_select_lower);
  // Every object stands on the floor: the creatures and the pickup in the
  // cell above it, the doors and the heroine's entry two cells above it.
  const auto place = [&](int code, int cells_above_floor, const auto& draw) {
    for (int y = 0; y < room->height(); ++y)
      for (int x = 0; x < room->width(); ++x)
        if (room->code_at(x, y) == code) draw(x * 32, (y + cells_above_floor) * 32);
  };
  place(0x11, 2, [](int x, int feet) { get_tileset("doors")->tile(0)->draw(x, feet - 64, 0, 0, 255); });
  place(0x20, 1, [](int x, int feet) { get_tileset("creatures")->tile(0)->draw(x, feet - 48, 0, 0, 255); });
  place(0x21, 1, [](int x, int feet) { get_tileset("items")->tile(2)->draw(x + 8, feet - 16, 0, 0, 255); });
  place(0x10, 2, [](int x, int feet) {
    get_tileset("young_ilvar_stand")->tile(8)->draw(x - 16, feet - 64, 0, 0, 255);
  });
  room->draw_pixels(0, 0, 0, map_select_upper);
  corvane::testing::write_screenshot_png(screen, "sample-entrance.png");
  EXPECT_EQ(drawn().size(), 640u * 480u) << "the room covers the screen";
}

TEST_F(SampleScreenshot, FireColumnsShowTheWholeFlameAtEveryHeight) {
  const auto room = get_tilemap("caverns_entrance");
  room->draw_pixels(0, 0, 0, map_select_lower);
  // The floor under the first walker.
  int floor = 0;
  for (int y = 0; y < room->height() && floor == 0; ++y)
    for (int x = 0; x < room->width(); ++x)
      if (room->code_at(x, y) == 0x20) floor = (y + 1) * 32;
  ASSERT_GT(floor, 0);
  const quorvellis::color before = screen.pixel(160 + 3 * 32 + 16, floor - 60);
  const tile_ref flame("inferno", 0);
  int x = 160;
  for (const int height : {6, 28, 66, 121, 76, 36}) {
    game::draw_tile_in_water(frame_view{}, flame, x * 256, (floor - height) * 256, 0, 0, 32 * 256, height * 256, 255);
    x += 32;
  }
  room->draw_pixels(0, 0, 0, map_select_upper);
  corvane::testing::write_screenshot_png(screen, "sample-fire-attack.png");
  EXPECT_NE(screen.pixel(160 + 3 * 32 + 16, floor - 60), before) << "the tallest column's middle is flame";
}

}  // namespace
}  // namespace corvane::vantrel
