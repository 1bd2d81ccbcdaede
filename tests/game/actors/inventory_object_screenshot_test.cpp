// Pickups as a player sees them, written as a PNG: dropped from a height,
// bounced onto a floor, one of them lying in water.
#include <gtest/gtest.h>

#include "game/actors/inventory_object.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/world/hud.hpp"
#include "item_fixture.hpp"
#include "support/bound_screen.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class PickupScreenshot : public testing::ItemTest {
 protected:
  testing::bound_screen screen;
};

TEST_F(PickupScreenshot, PickupsLandOnTheFloorAndInWater) {
  // A floor along row 10 (from y 320); water in the last six columns above it.
  std::vector<std::tuple<int, int, char>> cells;
  for (int c = 0; c < 20; ++c) cells.emplace_back(c, 10, '#');
  for (int c = 14; c < 20; ++c)
    for (int r = 7; r < 10; ++r) cells.emplace_back(c, r, 'w');
  use_grid(cells);
  const char* const names[] = {"GOLD_COIN", "HEALING_POTION", "RING_A", "FIRE_MAGIC", "AMULET", "FIRE_MAGIC"};
  for (int i = 0; i < 6; ++i)
    game::add_object(object_ptr(new InventoryObject(60 + 90 * i, 40 + 20 * i, item(names[i]), 1, 3, -8)));
  for (int tick = 0; tick < 200; ++tick) {
    for (const object_ptr& p : game::object_list()) {
      auto& pickup = static_cast<entity&>(*p);
      pickup.save_previous_position();
      pickup.update();
    }
    ++game::current().frame_count;
  }
  game::set_view(0, 0);
  fill_rect(0, 0, 640, 320, 0x00303848);
  fill_rect(448, 224, 192, 96, 0x00183050);
  fill_rect(0, 320, 640, 160, 0x00504030);
  game::draw_objects(game::current_frame_view(0));
  corvane::testing::write_screenshot_png(screen, "item_pickups.png");

  // Every pickup rests on the floor with its speed spent.
  const auto pickups = objects_of<InventoryObject>();
  ASSERT_EQ(pickups.size(), 6u);
  for (const auto& p : pickups) {
    EXPECT_EQ(p->bottom(), 320);
    EXPECT_EQ(p->dx(), 0);
    EXPECT_EQ(p->dy(), 0);
  }
  const auto& coin = pickups.front();
  EXPECT_EQ(screen.pixel(coin->pixel_x(), coin->pixel_y()), testing::item_tile_colour(0));
  const auto& wet = pickups.back();
  EXPECT_GE(wet->pixel_x(), 448);
  EXPECT_NE(screen.pixel(wet->pixel_x(), wet->pixel_y()), testing::item_frame_colour(200 % 10));
}

}  // namespace
}  // namespace corvane::vantrel
