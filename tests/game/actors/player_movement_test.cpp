// The heroine steered by scripted actions, tick by tick: walking, jumping,
// falling and landing, crouching and looking, breath under water, doors,
// talking to what she touches and the room's exits.
#include <gtest/gtest.h>

#include <set>

#include <boost/make_shared.hpp>

#include "game/world/level.hpp"
#include "game/world/speech_bubble.hpp"
#include "player_fixture.hpp"
#include "support/ui_fixtures.hpp"

namespace corvane::vantrel {
namespace {

using PlayerMoves = testing::PlayerTest;
using ints = std::vector<int>;
using strings = std::vector<std::string>;

// The names of the sounds heard, without their volumes.
strings sound_names(const testing::sound_recorder& sounds) {
  strings names;
  // Each recorded line begins with the sound's name, so the cut is at the first space. A line
  // without a space is kept whole, because find then returns npos and substr takes everything.
  for (const std::string& line : sounds.lines) names.push_back(line.substr(0, line.find(' ')));
  return names;
}

// Ring and boost add up: 32 alone, 40 with the ring, 48 with the boost, 56 with both. Eight ticks
// are enough for each case, since the highest top, 56, is reached on the seventh tick and the
// eighth shows that it holds.
TEST_F(PlayerMoves, WalkingSpeedsUpByEightToTheTopSpeed) {
  struct speed_case {
    bool ring, boost;
    int top;
  };
  for (const speed_case& c : {speed_case{false, false, 32}, {true, false, 40}, {false, true, 48}, {true, true, 56}}) {
    fresh_start();
    use_floor();
    if (c.ring) wear("RING_SPEED");
    game::game_variable("player_speed") = c.boost ? 100 : 0;
    Player& p = spawn(100);
    ints speeds;
    for (int i = 0; i < 8; ++i) {
      hold({action_right});
      tick();
      speeds.push_back(p.vx);
    }
    ints expected;
    // For a top of 40 this gives 8, 16, 24, 32, 40, 40, 40, 40.
    for (int i = 1; i <= 8; ++i) expected.push_back(std::min(8 * i, c.top));
    EXPECT_EQ(speeds, expected) << c.top;
    EXPECT_EQ(p.pose, player_pose::walking);
    EXPECT_EQ(p.facing, 2);
    game::end_session();
  }
}

// Both cases start from the same push of -60 and differ in how fast it wears off: 2 a tick while
// jump is held, 4 once it is let go.
TEST_F(PlayerMoves, AJumpRisesSlowerWhileHeldAndFasterWhenReleased) {
  testing::world_config config;
  for (const bool held : {true, false}) {
    use_floor();
    // The recorder is made anew for each case, so the single "step" expected below is the sound of
    // one whole jump.
    testing::sound_recorder sounds;
    Player& p = spawn();
    ints rising;
    do {
      // The first tick holds jump in both cases, as otherwise the released case would never leave
      // the ground. From the second tick on, the released case holds nothing.
      if (held || rising.empty())
        hold({action_jump});
      else
        hold({});
      tick();
      // The speed is stored before the pose is tested, so the tick on which she stops rising is
      // recorded too; that is the closing 0 in the expected list. The limit of 100 ends the loop
      // if she never stops.
      rising.push_back(p.vy);
    } while (p.pose == player_pose::rising && rising.size() < 100);
    ints expected;
    // Held, this gives -60, -58 and so on to -2, thirty values; released, -60, -56 and so on to
    // -4, fifteen values.
    for (int v = -60; v < 0; v += held ? 2 : 4) expected.push_back(v);
    expected.push_back(0);  // the top: she falls from here
    EXPECT_EQ(rising, expected) << held;
    EXPECT_EQ(p.pose, player_pose::falling);
    EXPECT_EQ(sound_names(sounds), strings{"step"});
    game::end_session();
  }
  use_floor();
  // With player_morph at 10 the jump starts at -70 instead of the -60 above.
  game::game_variable("player_morph") = 10;
  Player& p = spawn();
  hold({action_jump});
  tick();
  EXPECT_EQ(p.vy, -70);
}

// Each tick adds 4 and takes away a 32nd of the speed in whole numbers. So 28 becomes 32, 32
// becomes 35, from 96 on the gain is 1, and at 128 it is 0, which makes 128 the limit.
TEST_F(PlayerMoves, AFallGathersSpeedToItsLimitAndAHardLandingStopsHer) {
  testing::world_config config;
  std::vector<std::string> rows = testing::probe_grid(20, 40);
  rows[38] = std::string(20, '#');
  map = testing::use_probe_map(rows);
  testing::sound_recorder sounds;
  Player& p = spawn(200, 8);
  ints speeds;
  int expected = 0;
  bool as_expected = true;
  while (p.pose != player_pose::hard_landing && speeds.size() < 200) {
    hold({action_right});
    tick();
    if (p.pose == player_pose::falling) {
      // Off the ground she first steps down the diagonal: that is her speed.
      if (p.pose_timer > 0) expected = std::min(expected + 4 - expected / 32, 128);
      // On the first falling tick, with the timer at 0, her actual speed is taken as the starting
      // value. The ticks after it are checked against the formula from there.
      if (p.pose_timer == 0) expected = p.vy;
      as_expected = as_expected && p.vy == expected;
    }
    speeds.push_back(p.vy);
  }
  EXPECT_TRUE(as_expected) << ::testing::PrintToString(speeds);
  // Reaching 128 proves that the drop was long enough for the limit to matter, and not just that
  // the formula held on the way.
  EXPECT_EQ(expected, 128);
  ASSERT_EQ(p.pose, player_pose::hard_landing);
  EXPECT_EQ(p.vx, 0);
  EXPECT_EQ(p.vy, 0);
  EXPECT_EQ(p.bottom(), 38 * 32);
  EXPECT_EQ(sound_names(sounds), strings{"low_step"});
  ints poses;
  hold({});
  for (int i = 0; i < 12; ++i) {
    tick();
    poses.push_back(p.pose);
  }
  // She already has the pose when the loop starts, so eleven more ticks keep it and the twelfth
  // shows her standing.
  ints hard(11, player_pose::hard_landing);
  hard.push_back(player_pose::standing);
  EXPECT_EQ(poses, hard);

  // From low down she lands on her feet.
  p.set_y(38 * 32 - 48 - 10);
  // Her feet are now 10 pixels above the floor and her speed is still 0 from the landing. At 8
  // units a pixel that is 80 units, which gains of 4 a tick cover within eight ticks, far too slow
  // for a hard landing.
  p.pose = player_pose::falling;
  ticks(8);
  EXPECT_EQ(p.pose, player_pose::standing);
  EXPECT_EQ(p.bottom(), 38 * 32);
}

// A speed above 128 is not cut to the limit at once. The same formula as in an ordinary fall takes
// it down: 400 / 32 is 12, so 400 + 4 - 12 gives 392.
TEST_F(PlayerMoves, AStoredFallFasterThanTheLimitSlowsBackToIt) {
  // The room is 200 rows high and has no floor, so she cannot land during the three ticks.
  std::vector<std::string> rows = testing::probe_grid(20, 200);
  map = testing::use_probe_map(rows);
  Player& p = spawn(200, 40);
  p.pose = player_pose::falling;
  p.vy = 400;
  ints speeds;
  for (int i = 0; i < 3; ++i) {
    tick();
    speeds.push_back(p.vy);
  }
  // The drag, vy / 32 - 4, is 8 for each of these speeds.
  EXPECT_EQ(speeds, (ints{392, 384, 376}));
}

TEST_F(PlayerMoves, SlopesAreWalkedUpAndDownAndACeilingEndsTheJump) {
  // A floor rising to the right over columns 8 and 9 of row 9, flat again
  // on row 8 beyond.
  use_floor({{8, 9, '/'}, {9, 9, '#'}, {9, 8, '/'}, {10, 8, '#'}, {10, 9, '#'}, {11, 9, '#'}, {11, 8, '#'}});
  Player& p = spawn(200);
  std::set<int> poses;
  // Columns 8 and 9 cover pixels 256 to 319, so at 340 she is past the slope and on the upper
  // floor. The 40 ticks only bound the loop in case she gets stuck.
  for (int i = 0; i < 40 && p.pixel_x() < 340; ++i) {
    hold({action_right});
    tick();
    poses.insert(p.pose);
  }
  EXPECT_TRUE(poses.count(player_pose::walking_uphill)) << p.pixel_x();
  EXPECT_LT(p.bottom(), 320);  // higher up
  ASSERT_TRUE(poses.count(player_pose::walking));
  // The set is emptied so that the downhill pose has to come from the way back.
  poses.clear();
  for (int i = 0; i < 60 && p.pixel_x() > 200; ++i) {
    hold({action_left});
    tick();
    poses.insert(p.pose);
  }
  EXPECT_TRUE(poses.count(player_pose::walking_downhill));
  EXPECT_EQ(p.bottom(), 320);
  EXPECT_EQ(p.facing, 6);

  // A block 16 pixels over her head.
  use_floor({{6, 7, '#'}});
  Player& q = spawn(200);
  // Counts the ticks that end with her still rising. Her head starts at 320 - 48 = 272 and the
  // block's underside is at 256, so she has 16 pixels, or 128 units. The fourth tick uses up the
  // last 14, and the fifth turns her to falling.
  int rising = 0;
  do {
    hold({action_jump});
    tick();
  } while (q.pose == player_pose::rising && ++rising < 10);
  EXPECT_EQ(rising, 4);  // 58 + 56 + 14 of 128 units, then blocked
  EXPECT_EQ(q.pose, player_pose::falling);
  EXPECT_EQ(q.vy, 0);
  EXPECT_EQ(q.pixel_y() - q.hot_spot_y(), 256);
}

TEST_F(PlayerMoves, CrouchingAndStandingUpTakeEightTicksAndTheViewFollowsHerLook) {
  use_floor();
  Player& p = spawn();
  game::current().view_y = 100;
  ints poses;
  for (int i = 0; i < 12; ++i) {
    hold({action_down});
    tick();
    poses.push_back(p.pose);
  }
  EXPECT_EQ(poses, (ints{9, 9, 9, 9, 9, 9, 9, 9, 7, 7, 7, 7}));
  // Four ticks show the crouched pose but the view moved by 6, so the tick that completes the
  // crouch does not move it yet.
  EXPECT_EQ(game::current().view_y, 106);  // 2 pixels per crouched tick with down held
  EXPECT_EQ(p.bottom(), 320);
  EXPECT_EQ(p.height(), 32);
  // Crouched at rest she has not moved, yet the area queries find her only
  // by her low box: the band just above it is clear.
  const int left = p.pixel_x() - p.hot_spot_x(), right = left + p.width();
  // Her box is 32 high now, from 288 to 320, so the band from 280 to 286 misses it. Standing, her
  // box starts at 272 and the same band finds her again further down.
  EXPECT_TRUE(game::objects_in_pixel_rect(left, 320 - 40, right, 320 - 34).empty());
  EXPECT_EQ(game::objects_in_pixel_rect(left, 320 - 8, right, 320 - 2).size(), 1u);
  poses.clear();
  for (int i = 0; i < 10; ++i) {
    hold({action_up});
    tick();
    poses.push_back(p.pose);
  }
  EXPECT_EQ(poses, (ints{8, 8, 8, 8, 8, 8, 8, 8, 0, 0}));
  EXPECT_EQ(game::objects_in_pixel_rect(left, 320 - 40, right, 320 - 34).size(), 1u);
  // Standing, up held: aim up from the first standing tick, the view rising
  // from the next.
  EXPECT_EQ(p.aim, player_aim::up);
  EXPECT_EQ(game::current().view_y, 104);
}

TEST_F(PlayerMoves, UnderWaterSheHoldsHerBreathThirtyTwoTicksThenDrowns) {
  testing::world_config config;
  for (const bool medallion : {false, true}) {
    fresh_start();
    game::current().life = 20;
    // The two water cells cover pixels 256 to 319 of column 6, which takes in her whole height
    // from 272 to 320.
    use_floor({{6, 8, 'w'}, {6, 9, 'w'}});
    if (medallion) wear("MEDALLION_WATER_BREATHING");
    testing::sound_recorder sounds;
    Player& p = spawn(200);
    // Life is lost on frames 40 and 48, so the count has to start from a known 0 for the ticks
    // below to meet those frames.
    game::current().frame_count = 0;
    ticks(39);
    // After 39 ticks the counter stands at 32, so it stops there instead of running on. It does so
    // with the medallion as well, which spares her the loss of life and not the counting.
    EXPECT_EQ(p.submerged_ticks, 32);
    EXPECT_EQ(game::current().life, 20);
    tick();  // frame 40
    EXPECT_EQ(game::current().life, medallion ? 20 : 18) << medallion;
    EXPECT_EQ(objects_of<Bubble>().empty(), medallion);
    ticks(7);
    EXPECT_EQ(game::current().life, medallion ? 20 : 18);
    tick();  // frame 48
    EXPECT_EQ(game::current().life, medallion ? 20 : 16);
    EXPECT_EQ(sound_names(sounds), (medallion ? strings{} : strings{"bubble", "bubble"}));
    game::end_session();
  }
}

TEST_F(PlayerMoves, UpOnADoorOpensItWithItsKeyAndTheLevelChangesAfterSixteenTicks) {
  testing::world_config config;
  // Code 16 + n marks a cell as belonging to door n, so the D cell stands for doors[3], which is
  // filled in below.
  use_floor({{6, 8, 'D'}}, {{'D', 16 + 3}});
  Level& level = *game::current_level();
  level.doors[3].destination = "castle/hall";
  level.doors[3].destination_entry = 2;
  level.doors[3].key = "DOOR_KEY";
  level.doors[3].picture = 0;
  level.doors[3].tile_x = 6;
  level.doors[3].tile_y = 8;
  testing::sound_recorder sounds;
  Player& p = spawn(200);
  // Without the key she still turns to the door, but it stays shut and only the locked sound is
  // heard.
  hold({action_up}, {action_up});
  tick();
  EXPECT_EQ(p.aim, player_aim::into_door);
  EXPECT_FALSE(game::door_open(3));
  EXPECT_EQ(sound_names(sounds), strings{"locked"});

  own("DOOR_KEY");
  game::game_variable("player_phase") = 9;
  hold({action_up}, {action_up});
  tick();
  EXPECT_TRUE(game::door_open(3));
  EXPECT_EQ(p.pose, player_pose::entering_door);
  EXPECT_EQ(game::game_variable("player_phase"), 0);
  EXPECT_EQ(sound_names(sounds), (strings{"locked", "open"}));
  // Sixteen ticks after the one that opened the door still leave nothing pending; the next one
  // names the level.
  ticks(16);
  EXPECT_EQ(game::current().pending_level_name, "");
  tick();
  EXPECT_EQ(game::current().pending_level_name, "castle/hall");
  EXPECT_EQ(game::current().pending_level_entry, 2);
  EXPECT_EQ(p.pose, player_pose::standing);
}

// Counts the times the heroine talks to it.
class listener_box : public testing::box_entity {
 public:
  listener_box(int x, int y, bool answer) : box_entity(x, y), answer(answer) {}
  // Returning true ends the round of asking; false passes it on to the next object she touches.
  bool interact() override {
    ++asked;
    return answer;
  }
  bool answer;
  int asked = 0;
};

TEST_F(PlayerMoves, UpAsksWhatSheTouchesInListOrderUntilOneAnswers) {
  use_floor();
  Player& p = spawn(200);
  // The test keeps its own pointers to the boxes, so it can read their counters whatever happens
  // to the object list.
  boost::intrusive_ptr<listener_box> boxes[] = {new listener_box(200, 290, false), new listener_box(205, 290, true),
                                                new listener_box(210, 290, true)};
  for (const auto& b : boxes) game::add_object(b);
  hold({action_up}, {action_up});
  tick();
  EXPECT_EQ(p.aim, player_aim::into_door);
  EXPECT_EQ((ints{boxes[0]->asked, boxes[1]->asked, boxes[2]->asked}), (ints{1, 1, 0}));
  hold({action_up});  // held, not pressed: nobody is asked
  tick();
  EXPECT_EQ(boxes[0]->asked, 1);
  EXPECT_EQ(p.aim, player_aim::into_door);
  // A phase that is not 0 keeps her from talking even on a fresh press.
  game::game_variable("player_phase") = 50;  // phased, she cannot talk
  hold({action_up}, {action_up});
  tick();
  EXPECT_EQ(boxes[0]->asked, 1);
}

TEST_F(PlayerMoves, LeavingTheRoomTakesTheExitOnThatSideWhenItLeadsSomewhere) {
  struct exit_case {
    int x, y;
    int exit;  // the side given a destination; -1 none
    std::string wanted;
  };
  for (const exit_case& c : {exit_case{-4, 272, -1, ""},
                             {-4, 272, Level::left_exit, "a/left"},
                             {-4, -10, Level::up_exit, ""},  // left wins, and leads nowhere
                             {645, 272, Level::right_exit, "a/right"},
                             {640, 272, Level::right_exit, ""},  // on the edge is still inside
                             {300, -2, Level::up_exit, "a/up"},
                             {300, 490, Level::down_exit, "a/down"}}) {
    use_floor();
    // A name left by the case before would otherwise look like the result of this one.
    game::current().pending_level_name.clear();
    if (c.exit >= 0) {
      // The names are picked by the exit's own number, so their order has to match the values of
      // Level's constants.
      const char* names[] = {"a/left", "a/right", "a/up", "a/down"};
      game::current_level()->exits[static_cast<std::size_t>(c.exit)] = {names[c.exit], 5};
    }
    game::game_variable("player_phase") = 3;
    spawn(c.x, c.y);
    tick();
    EXPECT_EQ(game::current().pending_level_name, c.wanted) << c.x << " " << c.y;
    if (!c.wanted.empty()) {
      EXPECT_EQ(game::game_variable("player_phase"), 0);
    }
    game::end_session();
  }
}

TEST_F(PlayerMoves, WhileASpeechBubbleShowsSheNeitherWalksNorJumpsNorCasts) {
  testing::mount_ui_fixtures();
  use_floor();
  wear("ICE_MAGIC");
  Player& p = spawn(200);
  game::current().speech_bubbles.push_back(boost::make_shared<speech_bubble>(
      entity_ptr(), 0, 0, "Wait", 0xffffff, false, entity_ptr(), 0, std::vector<std::string>{}));
  for (int i = 0; i < 20; ++i) {
    hold({action_right, action_jump, action_fire});
    tick();
  }
  EXPECT_EQ(p.pixel_x(), 200);
  EXPECT_EQ(p.pose, player_pose::standing);
  EXPECT_EQ(p.cast_mode, cast_mode::idle);
  game::current().speech_bubbles.clear();
  // Jump is left out this time, so she stays on the floor and the tick shows her first walking
  // step of 8. Fire is held and not freshly pressed, which is enough to start a charge.
  hold({action_right, action_fire});
  tick();
  EXPECT_EQ(p.vx, 8);
  EXPECT_EQ(p.cast_mode, cast_mode::charging);
}

}  // namespace
}  // namespace corvane::vantrel
