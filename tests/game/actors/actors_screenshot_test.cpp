// Missiles, particles, beams, fire, bubbles, a gas cloud, a door, lightning
// and frost as a player sees them, written as PNGs.
#include <gtest/gtest.h>

#include "actor_fixture.hpp"
#include "game/actors/beam.hpp"
#include "game/actors/bubble.hpp"
#include "game/actors/cloud.hpp"
#include "game/actors/door_object.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/frost_particle.hpp"
#include "game/actors/lightning.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/particle.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/direction.hpp"
#include "game/world/hud.hpp"
#include "support/bound_screen.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class ActorsScreenshot : public testing::ActorTest {
 protected:
  // Every live object updated from where it stands, then the dead dropped,
  // n times.
  static void run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      ++game::current().frame_count;
      for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).save_previous_position();
      for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).update();
      game::erase_dead();
    }
  }

  testing::bound_screen screen;
};

TEST_F(ActorsScreenshot, EffectsOverFloorAndWater) {
  // A floor along row 12 (y 384); water in the right half of rows 8 to 11.
  std::vector<std::string> rows = testing::probe_grid(20, 15);
  rows[12] = std::string(20, '#');
  for (int r = 8; r < 12; ++r) rows[r].replace(10, 10, std::string(10, 'w'));
  rows[3][15] = rows[4][15] = '#';  // where the fire beam ends
  use_rows(rows);
  game::set_view(0, 0);

  create_light_beam(60, 80, direction::down);
  create_fire_beam(120, 120, direction::right);
  ASSERT_TRUE(create_fire_attack(40, 383, direction::right));
  create_cloud(440, 250, 2);
  game::add_object(create_door(260, 352, -1, 1, true, "", 0, ""));
  run(20);
  // Launched afterwards, so that they are caught in flight.
  for (int i = 0; i < 4; ++i) {
    game::add_object(object_ptr(new Missile("turner", 160 + 40 * i, 60, i % 2 ? 3 : -1, i < 2 ? 1 : -3, 0)));
    game::add_object(actors().create_particle("fading", 160 + 40 * i, 200, 0, 0, nullptr));
  }
  game::add_object(actors().make_bubble(380, 340));
  game::add_object(actors().make_bubble(400, 300));
  run(2);

  fill_rect(0, 0, 640, 256, 0x00202830);
  fill_rect(0, 256, 320, 128, 0x00202830);
  fill_rect(320, 256, 320, 128, 0x00183050);
  fill_rect(0, 384, 640, 96, 0x00504030);
  fill_rect(480, 96, 32, 64, 0x00504030);
  game::draw_objects(game::current_frame_view(0));
  corvane::testing::write_screenshot_png(screen, "actors_and_effects.png");

  // The light beam reaches the floor; the gas is darker under the water.
  EXPECT_EQ(screen.pixel(60, 380), testing::light_beam_colours[1]);
  EXPECT_EQ(screen.pixel(450, 240), 0x0000ff80u);
  EXPECT_EQ(screen.pixel(450, 270), game::underwater_color(0xff80));
  EXPECT_EQ(screen.pixel(260, 340), testing::door_colour);
}

TEST_F(ActorsScreenshot, LightningAndFrost) {
  // A wall at column 16 (x 512) that stops the bolt going right, a floor
  // along row 12 (y 384).
  std::vector<std::string> rows = testing::probe_grid(20, 15);
  for (int r = 0; r < 15; ++r) rows[r][16] = '#';
  rows[12] = std::string(20, '#');
  use_rows(rows);
  game::set_view(0, 0);
  game::seams::reseed_random(5489);

  create_lightning(80, 120, direction::right, 8, 0);
  run(22);
  create_lightning(300, 160, direction::down, 6, 0);
  run(2);
  for (int d = 0; d < 8; ++d) create_frost_particle(200, 320, d, 6, true, 0);
  for (int i = 0; i < 6; ++i) create_frost_particle(440, 250 + 12 * i, direction::left, 8, false, 0);
  // The right-going bolt reaches the wall and is stopped three times.
  run(6);

  fill_rect(0, 0, 640, 480, 0x00202830);
  fill_rect(512, 0, 32, 480, 0x00504030);
  fill_rect(0, 384, 640, 96, 0x00504030);
  game::draw_objects(game::current_frame_view(0));
  corvane::testing::write_screenshot_png(screen, "lightning_and_frost.png");

  const auto bolts = objects_of<lightning>();
  ASSERT_EQ(bolts.size(), 2u);
  EXPECT_EQ(bolts[0]->pixel_x(), 512);
  EXPECT_EQ(bolts[0]->strength, 5);
  // Its black strip between the middle piece and the head, and the head.
  EXPECT_EQ(screen.pixel(488, 117), 0x00000000u);
  EXPECT_EQ(screen.pixel(505, 125), testing::lightning_colours[0]);
  // Shards, still bright, around where they were fired.
  int frost = 0;
  for (int y = 240; y < 384; ++y)
    for (int x = 100; x < 460; ++x) frost += screen.pixel(x, y) == testing::frost_colour;
  EXPECT_GT(frost, 64);
}

}  // namespace
}  // namespace corvane::vantrel
