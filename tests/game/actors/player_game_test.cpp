// The heroine in the running game: spawned by the level's entry through the
// actors, steered by scripted keys through the run loop, casting at what
// lies ahead; the frame written as a PNG.
#include <gtest/gtest.h>

#include "../world/status_bar_tiles.hpp"
#include "game/ui/run_loop.hpp"
#include "game/world/game_loop.hpp"
#include "player_fixture.hpp"
#include "support/ui_fixtures.hpp"

namespace corvane::vantrel {
namespace {

using PlayerInGame = testing::PlayerTest;

TEST_F(PlayerInGame, SheWalksAndCastsThroughTheRunLoop) {
  testing::world_screen screen;
  testing::mount_ui_fixtures();
  testing::mount_bar_tiles();
  testing::world_content level_files;
  level_files.put_plain_tileset("heroine_room_tiles", 32, 32, 4, {0x00203040, 0x00605040});
  std::vector<std::string> rows = testing::probe_grid(20, 15, {{3, 12, 'a'}, {15, 12, '#'}, {15, 13, '#'}});
  rows[14] = std::string(20, '#');
  std::map<char, content::map_cell_legend> legend;
  legend['.'] = {};
  legend['#'].tiles[0] = 1;
  legend['#'].shape = 0x0f;  // solid
  legend['a'].code = 16;     // entry 0
  level_files.put_map_grid("heroine_room_map", "heroine_room_tiles", rows, legend);
  level_files.put_area("heroine_room", "room r:\n    layer heroine_room_map primary\n");
  wear("FIRE_MAGIC");
  game::enter_level("heroine_room/r", 0);
  const auto* heroine_ptr = dynamic_cast<const Player*>(game::player().get());
  ASSERT_NE(heroine_ptr, nullptr);
  const Player& p = *heroine_ptr;
  EXPECT_EQ(p.pixel_x(), 3 * 32 + 16);
  EXPECT_EQ(p.bottom(), 14 * 32);

  testing::scripted_input input;
  input.hold(action_right, 0, 20);
  input.hold(action_fire, 25, 45);
  // A look at every update, whether or not keys change at it.
  for (int update = 0; update <= 58; ++update) input.events.at[update];
  bool dart_seen = false;
  input.events.after_push = [&](int update) {
    for (const object_ptr& obj : game::all_objects())
      if (auto* m = dynamic_cast<const Missile*>(obj.get()); m && m->type().name == "FLAME_DART") dart_seen = true;
    if (update == 56) input.clock.capture_next = true;
    if (update == 58) game::current().game_ended = true;
  };
  GameInteraction game_screen;
  EXPECT_EQ(run_interaction(game_screen), 1);
  EXPECT_GT(p.pixel_x(), 3 * 32 + 16 + 64);  // 20 ticks of walking
  EXPECT_EQ(p.bottom(), 14 * 32);
  EXPECT_EQ(game::current().mana, 9);
  EXPECT_TRUE(dart_seen);
  ASSERT_TRUE(input.clock.captured);
  testing::write_frame_png(*input.clock.captured, "heroine_in_a_running_game.png");
  game::end_session();
}

}  // namespace
}  // namespace corvane::vantrel
