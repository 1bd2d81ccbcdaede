// How the heroine is drawn: the sprite row and column, the layers over it,
// the launch point, the powers' flags, the mirror, and the magic cross.
#include <gtest/gtest.h>

#include "game/ui/tile_draw_flags.hpp"
#include "player_fixture.hpp"

namespace corvane::vantrel {
namespace {

using PlayerSprites = testing::PlayerTest;
using strings = std::vector<std::string>;

// Asks appearance() and the launch functions directly of players that were never spawned, and
// draws spawned players through a recorder whose text lines show position, flags and alpha. Layer
// 0 is the body; the glow or the cross comes after it. Chapter, stealth and power are read from
// game variables, so each test sets them before it asks. The first table fixes the body's tileset
// by chapter and pose, and its tile by aim and cast state within that.
TEST_F(PlayerSprites, TheRowIsThePoseAndTheColumnTheSpellState) {
  struct frame_case {
    int chapter, pose, aim, mode, timer;
    std::string tileset;
    int tile;
  };
  for (const frame_case& c : {
           // Chapter 1 gives the "young_ilvar_" sheets and chapter 2 the "doziz_ilvar_" ones, and
           // the tile numbers do not carry over: falling, aiming down and casting at timer 6 is
           // tile 10 in chapter 1 but 11 in chapter 2.
           frame_case{1, player_pose::standing, player_aim::up, cast_mode::charging, 0, "young_ilvar_stand", 5},
           {1, player_pose::standing, player_aim::ahead, cast_mode::idle, 0, "young_ilvar_stand", 8},
           {1, player_pose::standing, player_aim::into_door, cast_mode::recovering, 9, "young_ilvar_stand", 8},
           {1, player_pose::entering_door, player_aim::into_door, cast_mode::idle, 0, "young_ilvar_stand", 0},
           {1, player_pose::walking, player_aim::ahead, cast_mode::casting, 3, "young_ilvar_walk", 2},
           {1, player_pose::walking, player_aim::up, cast_mode::casting, 4, "young_ilvar_walk", 5},
           {1, player_pose::falling, player_aim::down, cast_mode::casting, 6, "young_ilvar_fall", 10},
           {2, player_pose::falling, player_aim::down, cast_mode::casting, 6, "doziz_ilvar_fall", 11},
           {2, player_pose::crouched, player_aim::ahead, cast_mode::charged, 0, "doziz_ilvar_crouch", 3},
           {1, player_pose::crouching, player_aim::ahead, cast_mode::idle, 0, "young_ilvar_crouch", 4},
           {2, player_pose::hard_landing, player_aim::up, cast_mode::idle, 0, "doziz_ilvar_land", 3}}) {
    game::game_variable("chapter") = c.chapter;
    Player p(100, 200, 2);
    p.pose = c.pose;
    p.aim = c.aim;
    p.cast_mode = c.mode;
    p.cast_timer = c.timer;
    const sprite_layer body = p.appearance().at(0);
    EXPECT_EQ(body.tile.tileset, c.tileset) << c.pose << " " << c.aim;
    EXPECT_EQ(body.tile.index, c.tile) << c.pose << " " << c.aim << " " << c.mode;
    // Only the finished crouch shifts the frame, by 32 pixels upwards. The crouching row, still on
    // its way down, must keep an offset of 0.
    EXPECT_EQ(body.y_offset, c.pose == player_pose::crouched ? -32 : 0);
    EXPECT_TRUE(body.effects);
  }
}

// The two crouch transitions take pose_timer as their frame, so they play from the moment the pose
// began; with the game's counter they would start at an arbitrary picture. The values 77 and 5
// differ so that the test can tell which clock was used.
TEST_F(PlayerSprites, TheAnimationRunsWithTheGameExceptWhenGoingIntoOrOutOfTheCrouch) {
  game::current().frame_count = 77;
  Player p(0, 0, 2);
  p.pose_timer = 5;
  EXPECT_EQ(p.appearance()[0].frame, 77);
  p.pose = player_pose::crouching;
  EXPECT_EQ(p.appearance()[0].frame, 5);
  p.pose = player_pose::rising_from_crouch;
  EXPECT_EQ(p.appearance()[0].frame, 5);
}

// The two effects own separate bits and are combined: stealth gives 0x400, power gives 7, and both
// give 0x407. Switching stealth off again must leave the 7 of power untouched.
TEST_F(PlayerSprites, StealthAndPowerChangeTheBodysFlags) {
  Player p(0, 0, 2);
  EXPECT_EQ(p.appearance()[0].tile.flags, 0);
  game::game_variable("player_stealth") = 4;
  EXPECT_EQ(p.appearance()[0].tile.flags, 0x400);
  game::game_variable("player_power") = 4;
  EXPECT_EQ(p.appearance()[0].tile.flags, 0x407);
  game::game_variable("player_stealth") = 0;
  EXPECT_EQ(p.appearance()[0].tile.flags, 7);
}

TEST_F(PlayerSprites, SpellsLeaveFromTheLaunchPointOfThePose) {
  Player p(100, 200, 6);
  p.pose = player_pose::walking;
  // She faces left here, so the x within the frame is mirrored: the sprite starts at 100 - 32 =
  // 68, and launch x 19 becomes 64 - 19 = 45, which gives 113. The y is not mirrored: 200 - 16 +
  // 47 = 231.
  EXPECT_EQ(p.launch_world_x(), 113);
  EXPECT_EQ(p.launch_world_y(), 231);
  EXPECT_EQ(p.launch_point(true), 19);
  EXPECT_EQ(p.launch_y(), 47);
  struct point_case {
    int chapter, pose, aim, mode, timer;
    int x, y;
  };
  // The points are relative to the 64 pixel frame and follow the picture shown. Rising and aiming
  // up in chapter 1, the point jumps from (28, 26) at cast timer 4 to (29, 15) at 5, the same tick
  // at which the charge glow ends.
  for (const point_case& c : {point_case{1, player_pose::rising, player_aim::up, cast_mode::casting, 4, 28, 26},
                              {1, player_pose::rising, player_aim::up, cast_mode::casting, 5, 29, 15},
                              {1, player_pose::standing, player_aim::down, cast_mode::casting, 8, 49, 38},
                              {1, player_pose::entering_door, player_aim::into_door, cast_mode::casting, 1, 31, 43},
                              {1, player_pose::crouched, player_aim::ahead, cast_mode::charging, 9, 28, 53},
                              {2, player_pose::rising, player_aim::down, cast_mode::casting, 5, 32, 48},
                              {2, player_pose::hard_landing, player_aim::up, cast_mode::casting, 1, 51, 34},
                              {2, player_pose::walking_uphill, player_aim::ahead, cast_mode::idle, 0, 40, 38}}) {
    game::game_variable("chapter") = c.chapter;
    p.pose = c.pose;
    p.aim = c.aim;
    p.cast_mode = c.mode;
    p.cast_timer = c.timer;
    EXPECT_EQ(p.launch_x(), c.x) << c.chapter << " " << c.pose << " " << c.aim << " " << c.timer;
    EXPECT_EQ(p.launch_y(), c.y) << c.chapter << " " << c.pose << " " << c.aim << " " << c.timer;
  }
}

TEST_F(PlayerSprites, TheChargeGlowsAtTheLaunchPointUntilTheCastIsUnderWay) {
  Player p(0, 0, 2);
  p.spell = spell_kind::ice;
  struct glow_case {
    int mode, timer, spell;
    std::string tileset;  // "" for no glow
    int tile;
  };
  // The spell picks the sheet and the stage picks the tile: 0 while charging, 1 when charged, 2
  // during the first ticks of the cast. A charged lightning ball is the exception with tile 2.
  // Casting still glows at timer 4 and no longer at 5, and recovering shows none.
  for (const glow_case& c : {glow_case{cast_mode::charging, 3, spell_kind::ice, "ice_magic", 0},
                             {cast_mode::charged, 3, spell_kind::ice, "ice_magic", 1},
                             {cast_mode::charged, 3, spell_kind::lightning_ball, "electric_magic", 2},
                             {cast_mode::casting, 4, spell_kind::fire, "fire_magic", 2},
                             {cast_mode::casting, 5, spell_kind::fire, "", 0},
                             {cast_mode::charging, 0, spell_kind::shadow, "shadow_magic", 0},
                             {cast_mode::charged, 0, spell_kind::shadow, "shadow_magic", 1},
                             {cast_mode::recovering, 0, spell_kind::ice, "", 0}}) {
    p.cast_mode = c.mode;
    p.cast_timer = c.timer;
    p.spell = c.spell;
    const std::vector<sprite_layer> layers = p.appearance();
    // An empty tileset in the table means that the body must be the only layer.
    if (c.tileset.empty()) {
      EXPECT_EQ(layers.size(), 1u) << c.mode << " " << c.timer;
      continue;
    }
    ASSERT_EQ(layers.size(), 2u) << c.mode << " " << c.timer;
    EXPECT_EQ(layers[1].tile.tileset, c.tileset);
    EXPECT_EQ(layers[1].tile.index, c.tile);
    // Subtracting 16 centres the 32 pixel glow on the launch point, so the glow has to move
    // whenever the launch point does.
    EXPECT_EQ(layers[1].x_offset, p.launch_x() - 16);
    EXPECT_EQ(layers[1].y_offset, p.launch_y() - 16);
    // The glow is animated by the cast timer, whereas the body here runs on the game's frame
    // count.
    EXPECT_EQ(layers[1].frame, c.timer);
    EXPECT_FALSE(layers[1].effects);
  }
}

TEST_F(PlayerSprites, FacingLeftMirrorsEveryLayer) {
  use_floor();
  game::set_view(0, 0);
  Player& p = spawn(200, 272, 6);
  p.cast_mode = cast_mode::charging;
  p.save_previous_position();
  testing::draw_recorder draws;
  p.draw_at(game::current_frame_view(0));
  ASSERT_EQ(draws.lines.size(), 2u);
  // Both drawn flipped: the body's 64 x 64 frame from (168, 256), the glow
  // at launch point (17, 49) mirrored, 64 - 32 - 1 = 31 from the frame's
  // left.
  EXPECT_NE(draws.lines[0].find(" flags 1"), std::string::npos) << draws.lines[0];
  // Vertically nothing is flipped: 256 + 49 - 16 = 289. The space at the end of the searched text
  // keeps a longer number that merely starts with 289 from matching.
  EXPECT_NE(draws.lines[1].find("at 199,289 "), std::string::npos) << draws.lines[1];
  EXPECT_NE(draws.lines[1].find(" flags 1"), std::string::npos) << draws.lines[1];
}

TEST_F(PlayerSprites, SheKeepsHerColoursWhileTheLevelIsDrawnMono) {
  use_floor();
  game::set_view(0, 0);
  Player& p = spawn(200, 272, 2);
  p.save_previous_position();
  // The override lasts as long as this object, so it has to be a named local that is still alive
  // when draw_at runs.
  const tile_flags_override mono(tile_mono);
  testing::draw_recorder draws;
  p.draw_at(game::current_frame_view(0));
  ASSERT_EQ(draws.lines.size(), 1u);
  // She faces right here, so no mirror flag is due either, and the recorded line must name no
  // flags at all.
  EXPECT_EQ(draws.lines[0].find(" flags "), std::string::npos) << draws.lines[0];
}

TEST_F(PlayerSprites, TheMagicCrossShowsTheMagicsSheHoldsAroundHer) {
  use_floor();
  game::set_view(0, 0);
  wear("ICE_MAGIC");
  own("FIRE_MAGIC");
  own("SHADOW_MAGIC", -1);  // owed, not held
  Player& p = spawn(200, 272, 2);
  p.save_previous_position();
  hold({action_select});
  EXPECT_TRUE(p.magic_cross_shown());
  testing::draw_recorder draws;
  p.draw_at(game::current_frame_view(0));
  // The sprite's corner is (168, 256): left cell (160, 264), right (224, 264).
  ASSERT_EQ(draws.lines.size(), 3u);
  EXPECT_NE(draws.lines[1].find("at 160,264 "), std::string::npos) << draws.lines[1];
  EXPECT_EQ(draws.lines[1].find("alpha"), std::string::npos);
  EXPECT_NE(draws.lines[2].find("at 224,264 "), std::string::npos) << draws.lines[2];
  // The worn magic is drawn solid and the one that is only owned at alpha 128, which tells the
  // player what is in use.
  EXPECT_NE(draws.lines[2].find(" alpha 128"), std::string::npos) << draws.lines[2];
  // Select is still held at this point; charging alone is enough to hide the cross.
  p.cast_mode = cast_mode::charging;
  EXPECT_FALSE(p.magic_cross_shown());
}

TEST_F(PlayerSprites, SelectWithADirectionUsesThatMagicInsteadOfMoving) {
  use_floor();
  own("FIRE_MAGIC");
  wear("ICE_MAGIC");
  Player& p = spawn(200, 272, 6);
  // Right and jump are held along with select on purpose: she must neither turn, walk nor jump,
  // while right picks the fire magic. Ice is worn at the start, so finding fire equipped proves
  // that the choice took effect.
  hold({action_select, action_right, action_jump});
  tick();
  EXPECT_TRUE(inv().equipped(item_index("FIRE_MAGIC")));  // a spell item's use puts it on
  EXPECT_EQ(p.facing, 6);
  EXPECT_EQ(p.vx, 0);
  EXPECT_EQ(p.pose, player_pose::standing);
  // A direction without a magic is swallowed too: down must not make her crouch, and fire stays
  // on.
  hold({action_select, action_down});  // not held: nothing to use
  tick();
  EXPECT_TRUE(inv().equipped(item_index("FIRE_MAGIC")));
  EXPECT_EQ(p.pose, player_pose::standing);
}

}  // namespace
}  // namespace corvane::vantrel
