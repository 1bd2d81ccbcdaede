// Creatures and bars as a player sees them, written as a PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_fixture.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/world/hud.hpp"
#include "probe_fixture.hpp"
#include "status_bar_tiles.hpp"
#include "support/bound_screen.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel {
namespace {

using testing::layer_of;
using testing::make_creature;

class CreatureScreenshot : public testing::ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    testing::mount_creature_tiles();
    testing::mount_bar_tiles();
  }
  void TearDown() override {
    testing::actors_double().particles.clear();
    ProbeTest::TearDown();
  }
  testing::bound_screen screen;
};

TEST_F(CreatureScreenshot, TintsGlowMirrorsWaterAndBars) {
  // The bottom four rows of the screen are water.
  std::vector<std::string> rows = grid(20, 15);
  for (int r = 11; r < 15; ++r) rows[r] = std::string(20, 'w');
  use_map(rows);
  game::set_view(0, 0);
  const frame_view view = game::current_frame_view(0);
  fill_rect(0, 0, 640, 352, 0x00202830);
  fill_rect(0, 352, 640, 128, 0x00183050);

  // A body that takes the effects, and a small tile above its right side
  // that does not.
  auto body = [] {
    return std::vector<sprite_layer>{layer_of("creature32", testing::pattern_tile, 0, 0, true),
                                     layer_of("creature16", 0, 16, -8, false)};
  };
  const int tints[] = {damage_cold, damage_electrical, damage_light, damage_acid, damage_fire, damage_dark};
  for (int i = 0; i < 6; ++i) {
    const auto c = make_creature(64 + 80 * i, 160, body());
    c->apply_effect(tints[i], 10);
    c->draw_at(view);
  }
  const auto glowing = make_creature(120, 270, body());
  glowing->set_radiance(90);
  glowing->draw_at(view);
  const auto facing_left = make_creature(240, 270, body());
  facing_left->right = false;
  facing_left->draw_at(view);
  // Its box from 336 to 368: the lower half is under water.
  const auto wading = make_creature(400, 352, {layer_of("creature32", testing::opaque_tile)});
  wading->draw_at(view);

  game::draw_status_bar(16, 16, game::life_bar, false, 100, 70);
  game::draw_status_bar(16, 32, game::mana_bar, false, 60, 30);
  game::draw_status_bar(624, 16, game::monster_bar, true, 200, 150);

  corvane::testing::write_screenshot_png(screen, "creatures_and_bars.png");

  EXPECT_EQ(screen.pixel(400, 340), testing::sprite_colour);
  EXPECT_NE(screen.pixel(400, 360), testing::sprite_colour);  // the underwater look
  EXPECT_NE(screen.pixel(400, 360), 0x00183050u);
  EXPECT_NE(screen.pixel(104, 286), 0x00202830u);  // the glow reaches past the box
}

}  // namespace
}  // namespace corvane::vantrel
