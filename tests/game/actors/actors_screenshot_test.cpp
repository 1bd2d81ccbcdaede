// Missiles, particles, beams, fire, bubbles, a gas cloud and a door as a
// player sees them, written as a PNG.
#include <gtest/gtest.h>

#include "actor_fixture.hpp"
#include "game/actors/beam.hpp"
#include "game/actors/bubble.hpp"
#include "game/actors/cloud.hpp"
#include "game/actors/door_object.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/particle.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/direction.hpp"
#include "game/world/hud.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class ActorsScreenshot : public testing::ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    screen_context = quorvellis::render_context(screen);
  }
  void TearDown() override {
    screen_context = quorvellis::render_context();
    window_context = quorvellis::render_context();
    ActorTest::TearDown();
  }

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

  quorvellis::bitmap screen{640, 480};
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

}  // namespace
}  // namespace corvane::vantrel
