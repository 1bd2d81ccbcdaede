// Monsters walking a floor, a frozen one, a boss with its bar and a corpse
// sliding to rest, as a player sees them, written as a PNG.
#include <gtest/gtest.h>

#include "../world/status_bar_tiles.hpp"
#include "game/actors/corpse.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/world/actor_services.hpp"
#include "monster_fixture.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class MonsterScreenshot : public testing::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    screen_context = quorvellis::render_context(screen);
  }
  void TearDown() override {
    screen_context = quorvellis::render_context();
    window_context = quorvellis::render_context();
    MonsterTest::TearDown();
  }

  quorvellis::bitmap screen{640, 480};
};

TEST_F(MonsterScreenshot, MonstersAndACorpseInARoom) {
  testing::mount_bar_tiles();
  std::vector<std::string> rows = testing::probe_grid(20, 15);
  rows[12] = std::string(20, '#');
  rows[11][0] = rows[11][19] = '#';
  use_rows(rows);
  game::set_view(0, 0);

  // A walker of two layers, the second a hat mirrored with it.
  load_type("shot_walker",
            "width 16\nheight 16\nx_offset 8\ny_offset 8\n"
            "appearance actor8 1 0 0 | actor8 3 4 -6\n"
            "on init: speed = 4\n"
            "on update:\n"
            "    if apply_gravity():\n"
            "        if walk_without_falling() == 0:\n"
            "            reverse_direction()\n");
  add("shot_walker", 120, 300);
  const boost::intrusive_ptr<Monster> left_walker = add("shot_walker", 400, 300);
  left_walker->dir = 0;
  const boost::intrusive_ptr<Monster> frozen = add("shot_walker", 240, 300);
  frozen->hp = 50;
  frozen->take_damage(20, damage_cold);
  spawn("shot_boss",
        "boss\nwidth 32\nheight 16\nappearance actor16x8 0 0 0 | actor16x8 0 16 8\n"
        "on init: hp = 40\n"
        "on update: apply_gravity()\n"
        "on draw: draw_bar(0, -6, hp * 32 / 40, 3, 0x40ff40)\n",
        520, 200);
  game::add_object(actors().create_corpse(60, 330, 6, 0, tile_ref("actor8", 2), -1));
  tick(48);

  fill_rect(0, 0, 640, 384, 0x00202830);
  fill_rect(0, 384, 640, 96, 0x00504030);
  fill_rect(0, 352, 32, 32, 0x00504030);
  fill_rect(608, 352, 32, 32, 0x00504030);
  game::draw_objects(game::current_frame_view(0));
  game::current().hud_bar_count = 0;
  for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).draw_hud();
  corvane::testing::write_screenshot_png(screen, "monsters_and_corpse.png");

  // The frozen walker stands tinted where it landed; the boss bar is at
  // the top right; the corpse lies on the floor.
  EXPECT_EQ(frozen->pixel_x(), 240);
  EXPECT_EQ(frozen->bottom(), 384);
  EXPECT_NE(screen.pixel(236, 380), 0x00202830u);
  EXPECT_EQ(screen.pixel(587 - 40 + 20, 20) != 0x00000000u, true);
  EXPECT_GT(objects_of<Corpse>()[0]->pixel_x(), 60);
  EXPECT_EQ(objects_of<Corpse>()[0]->bottom(), 384);
}

}  // namespace
}  // namespace corvane::vantrel
