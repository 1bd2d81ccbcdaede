// The overland map as a player sees it: the heroine on foot, in a boat and
// on the dragon, with a boat and a dragon waiting, written as a PNG.
#include <gtest/gtest.h>

#include "game/ui/rect_drawing.hpp"
#include "game/world/hud.hpp"
#include "overland_fixture.hpp"
#include "support/bound_screen.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class OverlandScreenshot : public testing::OverlandTest {
 protected:
  // Each cell filled with its code's colour.
  void draw_terrain() const {
    for (int cy = 0; cy < map->height(); ++cy)
      for (int cx = 0; cx < map->width(); ++cx) {
        const int code = map->code_at(cx, cy);
        const quorvellis::color c = code == overland_cell::water        ? 0x002a5aa0
                                    : code == overland_cell::mountains  ? 0x00807870
                                    : code == overland_cell::impassable ? 0x00303030
                                    : code > overland_cell::highest_land ? 0x00709040
                                                                         : 0x00508838;
        fill_rect(cx * 32, cy * 32, 32, 32, c);
      }
  }

  testing::bound_screen screen;
};

TEST_F(OverlandScreenshot, OnFootInABoatAndOnTheDragon) {
  // A lake in the middle, mountains to the north-east, a wall of rock in
  // the south.
  std::vector<std::tuple<int, int, char>> cells;
  for (int cy = 5; cy < 10; ++cy)
    for (int cx = 7; cx < 13; ++cx) cells.emplace_back(cx, cy, '~');
  for (int cx = 13; cx < 18; ++cx) cells.emplace_back(cx, 2, '^');
  for (int cx = 14; cx < 17; ++cx) cells.emplace_back(cx, 3, '^');
  for (int cx = 2; cx < 9; ++cx) cells.emplace_back(cx, 12, 'X');
  for (int cx = 3; cx < 6; ++cx) cells.emplace_back(cx, 3, 'h');
  use_overland(cells);
  game::set_view(0, 0);

  overland_player& walker = place(3, 4);
  hold({action_right});
  ticks(4);  // half way to the next cell
  hold({});
  // The others stand still.
  place(8, 6, overland_mode::in_boat);
  place(15, 2, overland_mode::on_dragon);
  put<boat>(10, 8);
  put<dragon>(4, 10);

  draw_terrain();
  game::draw_objects(game::current_frame_view(256));
  corvane::testing::write_screenshot_png(screen, "overland_actors.png");

  EXPECT_EQ(walker.x(), middle(3) + 128);
  EXPECT_EQ(screen.pixel(3 * 32 + 16, 4 * 32), testing::ilvar_frames[1]);   // walking right
  EXPECT_EQ(screen.pixel(8 * 32, 6 * 32), testing::boat_frames[1]);        // in the boat, facing right
  EXPECT_EQ(screen.pixel(15 * 32, 2 * 32), testing::dragon_frame);         // on the dragon
  EXPECT_EQ(screen.pixel(10 * 32, 8 * 32), testing::boat_frames[4]);       // a boat waiting
  EXPECT_EQ(screen.pixel(4 * 32 + 16, 10 * 32 + 16), 0x0000ff00u);         // a dragon waiting
}

}  // namespace
}  // namespace corvane::vantrel
