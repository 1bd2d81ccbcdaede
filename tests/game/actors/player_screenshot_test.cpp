// The heroine in a room as a player sees her, casting the fire beam out to
// a wall through what stands in its way, written as a PNG.
#include <gtest/gtest.h>

#include "game/ui/rect_drawing.hpp"
#include "game/world/hud.hpp"
#include "player_fixture.hpp"
#include "support/bound_screen.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class PlayerScreenshot : public testing::PlayerTest {
 protected:
  testing::bound_screen screen;
};

TEST_F(PlayerScreenshot, CastingTheFireBeamAtAWall) {
  // Floor along row 10 (y 320), a wall in column 17 over rows 6 to 9.
  use_floor({{17, 6, '#'}, {17, 7, '#'}, {17, 8, '#'}, {17, 9, '#'}});
  game::set_view(0, 0);
  wear("FIRE_MAGIC", 2);
  Player& p = spawn(160, 272, 2);
  const auto target = testing::add_target(400, 300);
  for (int i = 0; i < 65; ++i) {
    hold({action_fire});
    tick();
  }
  for (int i = 0; i < 24; ++i) {
    hold({});
    tick();
  }
  ASSERT_EQ(p.cast_mode, cast_mode::casting);
  ASSERT_EQ(p.spell, spell_kind::fire_beam);

  fill_rect(0, 0, 640, 320, 0x00202830);
  fill_rect(0, 320, 640, 160, 0x00504030);
  fill_rect(544, 192, 32, 128, 0x00504030);
  game::draw_objects(game::current_frame_view(0));
  corvane::testing::write_screenshot_png(screen, "heroine_casting_fire_beam.png");

  // Her robe, and the beam between her and the wall.
  EXPECT_EQ(screen.pixel(150, 310), testing::robe_colour);
  EXPECT_EQ(screen.pixel(p.launch_world_x() + 100, p.launch_world_y()), 0x00ff8020u);
  EXPECT_FALSE(target->damage.empty());
}

}  // namespace
}  // namespace corvane::vantrel
