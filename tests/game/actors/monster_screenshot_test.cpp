// Monsters walking a floor, a frozen one, a boss with its bar and a corpse
// sliding to rest, as a player sees them, written as a PNG.
#include <gtest/gtest.h>

#include "../world/status_bar_tiles.hpp"
#include "game/actors/corpse.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/hud.hpp"
#include "monster_fixture.hpp"
#include "support/bound_screen.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

class MonsterScreenshot : public testing::MonsterTest {
 protected:
  testing::bound_screen screen;
};

TEST_F(MonsterScreenshot, MonstersAndACorpseInARoom) {
  testing::mount_bar_tiles();
  std::vector<std::string> rows = testing::probe_grid(20, 15);
  rows[12] = std::string(20, '#');
  rows[11][0] = rows[11][19] = '#';
  use_rows(rows);
  game::set_view(0, 0);

  // Walkers of a body and two eyes, mirrored as they turn.
  load_type("shot_walker",
            "width 24\nheight 24\nx_offset 12\ny_offset 12\n"
            "appearance monster24 0 | monster_eye 0 14 5 | monster_eye 0 19 5\n"
            "on init: speed = 6\n"
            "on update:\n"
            "    if apply_gravity():\n"
            "        if walk_without_falling() == 0:\n"
            "            reverse_direction()\n"
            "state 1:\n"
            "    appearance monster24 1 | monster_eye 0 14 5 | monster_eye 0 19 5\n");
  add("shot_walker", 120, 300);
  const boost::intrusive_ptr<Monster> green = add("shot_walker", 400, 300);
  green->dir = 0;
  green->set_state(1);
  const boost::intrusive_ptr<Monster> frozen = add("shot_walker", 240, 300);
  frozen->hp = 50;
  frozen->take_damage(20, damage_cold);
  spawn("shot_boss",
        "boss\nwidth 48\nheight 56\nx_offset 24\ny_offset 28\n"
        "appearance boss48 0 0 24 | monster24 2 12 0 | monster_eye 0 16 8 | monster_eye 0 28 8\n"
        "on init: hp = 40\n"
        "on update: apply_gravity()\n"
        "on draw: draw_bar(0, -8, (hp * 48) / 40, 4, 0x40ff40)\n",
        520, 200);
  game::add_object(actors().create_corpse(60, 330, 6, 0, tile_ref("corpse16x8", 0), -1));
  tick(48);

  fill_rect(0, 0, 640, 384, 0x00202830);
  fill_rect(0, 384, 640, 96, 0x00504030);
  fill_rect(0, 352, 32, 32, 0x00504030);
  fill_rect(608, 352, 32, 32, 0x00504030);
  game::draw_objects(game::current_frame_view(0));
  game::current().hud_bar_count = 0;
  for (const object_ptr& obj : game::all_objects()) static_cast<entity&>(*obj).draw_hud();
  corvane::testing::write_screenshot_png(screen, "monsters_and_corpse.png");

  // The frozen walker stands tinted where it landed; the boss's own bar
  // is over its head and its boss bar at the top right; the corpse lies
  // on the floor where it slid.
  EXPECT_EQ(frozen->pixel_x(), 240);
  EXPECT_EQ(frozen->bottom(), 384);
  const std::uint32_t frozen_body = screen.pixel(240, 372);
  EXPECT_NE(frozen_body, testing::monster_colours[0]);
  EXPECT_NE(frozen_body, 0x00202830u);
  EXPECT_EQ(screen.pixel(520, 384 - 56 - 6), 0x0040ff40u);
  EXPECT_EQ(screen.pixel(600, 24), testing::bar_tile_colours[10]);
  const auto corpses = objects_of<Corpse>();
  ASSERT_EQ(corpses.size(), 1u);
  EXPECT_EQ(corpses[0]->bottom(), 384);
  EXPECT_EQ(corpses[0]->dx, 0);
  EXPECT_EQ(screen.pixel(corpses[0]->pixel_x(), 380), 0x00704020u);
}

}  // namespace
}  // namespace corvane::vantrel
