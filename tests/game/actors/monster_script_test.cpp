// What monster scripts read, set and call: one case per attribute, method
// and built-in, run as the monster's events run them.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/actors/beam.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/inventory_object.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/particle.hpp"
#include "game/script/string_object.hpp"
#include "monster_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;

// A floor along row 5 with a wall at column 8 (x 256); the monster stands
// at pixel (100, 144), its box 32 x 32 about it.
class MonsterScripts : public testing::MonsterTest {
 protected:
  // Cells are 32 pixels, so the floor's top is at y 160 and the monster's lower edge, 144 + 16,
  // rests on it. The wall fills x 256 to 288 just above the floor. The type is loaded once and
  // then comes from the cache, but the monster is new for each test.
  void SetUp() override {
    MonsterTest::SetUp();
    std::vector<std::tuple<int, int, char>> cells;
    for (int c = 0; c < 20; ++c) cells.emplace_back(c, 5, '#');
    cells.emplace_back(8, 4, '#');
    use_grid(cells);
    load_type("scripted", "alignment 3\nspeech_offset 5 -7\n");
    monster = add("scripted", 100, 144);
  }

  // Runs on the one monster of the test, so whatever an expression changes is still there for the
  // next call.
  int run(const std::string& expression) { return value_of(*monster, expression).to_int(); }

  boost::intrusive_ptr<Monster> monster;
};

TEST_F(MonsterScripts, AttributesReadAndWrite) {
  struct attribute_case {
    const char* script;  // run first
    const char* read;    // then read
    int expected;
  } cases[] = {
      {"dx = 0", "dir * 100 + speed", 100},   {"dx = -3", "dir * 100 + speed", 3},
      {"dx = 5", "dx", 5},                    {"dir = 0", "dx", -5},
      {"speed = 7", "dx", -7},                {"dy = -4", "dy", -4},
      {"frame = 12", "frame", 12},            {"hp = 9", "hp", 9},
      {"aux0 = 11", "aux0", 11},              {"aux1 = -1", "aux1", -1},
      {"state = 0", "state", 0},              {"x = 120", "x", 120},
      {"@radiance = 6", "@radiance", 6},      {"dir = 1", "@alignment", 3},
      {"hp = 40", "(hp * 48) / 40", 48},
  };
  for (const attribute_case& c : cases) {
    evaluate(*monster, std::string(c.script));
    EXPECT_EQ(run(c.read), c.expected) << c.script << "; " << c.read;
  }
  EXPECT_EQ(value_of(*monster, "@class_name").to_string(), "scripted");
  // Any value fits an aux slot.
  evaluate(*monster, "aux0 = \"text\"");
  EXPECT_EQ(monster->aux0.to_string(), "text");
  // Unlike the aux slots, hp takes only numbers.
  EXPECT_THROW(evaluate(*monster, "hp = \"text\""), std::exception);
}

TEST_F(MonsterScripts, SpeechOffsetMirrorsWithTheFacing) {
  EXPECT_EQ(monster->speech_offset_x(), 5);
  monster->dir = 0;
  // Only the horizontal offset changes its sign with the facing; the vertical one stays.
  EXPECT_EQ(monster->speech_offset_x(), -5);
  EXPECT_EQ(monster->speech_offset_y(), -7);
}

TEST_F(MonsterScripts, MovesGoBySpeedOrByPixels) {
  // The result is the distance moved in eighths of a pixel, without a sign. The wall row: the
  // right edge may go to 256, so the centre stops at 240, which is 140 pixels or 1120 eighths. A
  // distance given as an argument has its own direction: walk_without_falling(12) goes right
  // though dx is -4. For reverse_direction the result is the new dir, for apply_gravity whether it
  // stands on ground.
  struct move_case {
    const char* setup;
    const char* call;
    int result;
    int x, y;  // pixels afterwards
  } cases[] = {
      {"dx = 3", "move_horiz()", 6, 100, 144},       // 2 x dx eighths: under a pixel
      {"dx = 0", "move_horiz(10)", 80, 110, 144},
      {"dx = 0", "move_horiz(-10)", 80, 90, 144},
      {"dx = 0", "move_horiz(200)", 1120, 240, 144},  // to the wall at x 256
      {"dy = -8", "move_vert()", 16, 100, 142},
      {"dy = 0", "move_vert(20)", 0, 100, 144},       // the floor
      {"dx = -4", "walk_without_falling(12)", 96, 112, 144},
      {"dx = -4", "walk_without_falling()", 8, 99, 144},
      {"dx = 0", "reverse_direction()", 0, 100, 144},
      {"dir = 0", "reverse_direction()", 1, 100, 144},
      {"dy = 5", "apply_gravity()", 1, 100, 144},      // on the floor
  };
  for (const move_case& c : cases) {
    // Only the position is set back between rows; dir, speed and dy carry over, so a row's setup
    // must set what its call reads.
    monster->set_position(100 * 8, 144 * 8);
    evaluate(*monster, c.setup);
    EXPECT_EQ(run(c.call), c.result) << c.setup << "; " << c.call;
    EXPECT_EQ(monster->pixel_x(), c.x) << c.setup << "; " << c.call;
    EXPECT_EQ(monster->pixel_y(), c.y) << c.setup << "; " << c.call;
  }
}

TEST_F(MonsterScripts, GravityFallsFasterAndCountsTheRiseAndTheCeiling) {
  monster->set_position(100 * 8, 60 * 8);
  monster->dy = -3;
  EXPECT_EQ(run("apply_gravity()"), 0);
  EXPECT_EQ(monster->dy, -2);
  // The speed grows first and the move uses the new one: -3 becomes -2, and twice that is 4
  // eighths up.
  EXPECT_EQ(monster->y(), 60 * 8 - 4);
  monster->dy = 70;
  monster->set_position(100 * 8, 60 * 8);
  EXPECT_EQ(run("apply_gravity()"), 0);
  EXPECT_EQ(monster->dy, 70);  // past the fastest fall it no longer grows
  // Two eighths per unit of dy: 70 moves it 140 eighths, or 17.5 pixels, which ends well above the
  // floor.
  EXPECT_EQ(monster->y(), 60 * 8 + 140);
  // Landing: the rest of the fall is blocked, dy stays.
  monster->set_position(100 * 8, 142 * 8);
  // The lower edge is at 158, so 2 pixels are free, while a dy of 64 asks for 16.
  monster->dy = 63;
  EXPECT_EQ(run("apply_gravity()"), 1);
  EXPECT_EQ(monster->bottom(), 160);
  EXPECT_EQ(monster->dy, 64);
  // A ceiling stops a rise.
  use_rows({"####################", "....................", "...................."});
  // The ceiling's lower side is at y 32, just where the top of the box is (48 - 16), so there is
  // no room to rise at all.
  monster->set_position(100 * 8, 48 * 8);
  monster->dy = -10;
  EXPECT_EQ(run("apply_gravity()"), 0);
  EXPECT_EQ(monster->dy, 0);
  EXPECT_EQ(monster->y(), 48 * 8);
}

TEST_F(MonsterScripts, AtLedgeAndCeilingWalk) {
  use_rows({"....................", "....................", "....................", "....................",
            "....................", "#####...............", "...................."});
  // The box spans x 134 to 166: its right edge hangs over while its left edge still has floor, so
  // the answer depends on the facing.
  monster->set_position(150 * 8, 144 * 8);  // its right edge past the ledge's end (x 160)
  EXPECT_EQ(run("at_ledge()"), 1);
  monster->dir = 0;
  EXPECT_EQ(run("at_ledge()"), 0);
  // With 2 the overhang on the right is found although the monster faces left.
  EXPECT_EQ(run("at_ledge(2)"), 1);
  monster->set_position(60 * 8, 144 * 8);
  // From x 44 to 76 the box is wholly on the ledge, so the same call finds nothing.
  EXPECT_EQ(run("at_ledge(2)"), 0);
  // Under a ceiling.
  use_rows({"####################", "....................", "...................."});
  monster->set_position(100 * 8, 48 * 8);
  // Also turns the monster right again, since a positive dx sets dir to 1.
  evaluate(*monster, "dx = 4");
  EXPECT_EQ(run("ceiling_walk_without_falling()"), 8);
  EXPECT_EQ(monster->x(), 100 * 8 + 8);
  monster->set_position(100 * 8, 60 * 8);
  // The top is at y 44, 12 pixels below the ceiling. It does not touch it, so it does not move.
  EXPECT_EQ(run("ceiling_walk_without_falling(3)"), 0);
  EXPECT_EQ(monster->x(), 100 * 8);
}

TEST_F(MonsterScripts, LaunchesAndDropsComeOutOnTheFacingSide) {
  // Facing left for the whole test, so horizontal offsets count to the left: 100 - 10 puts the
  // missile at 90.
  monster->dir = 0;
  EXPECT_EQ(run("launch_missile(\"plain\", 10, -4, 3, 2)"), 0);
  const auto missiles = objects_of<Missile>();
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_EQ(missiles[0]->pixel_x(), 90);
  EXPECT_EQ(missiles[0]->pixel_y(), 140);
  // Pixels per tick, kept in quarter pixels.
  EXPECT_EQ(missiles[0]->dx(), -12);
  EXPECT_EQ(missiles[0]->dy(), 8);
  // The missile takes the alignment of the monster that launched it.
  EXPECT_EQ(missiles[0]->alignment(), 3);

  EXPECT_EQ(run("@emit_particle(\"steady\", 4, 2, 5, 6)"), 0);
  const auto particles = objects_of<particle>();
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_EQ(particles[0]->pixel_x(), 96);
  EXPECT_EQ(particles[0]->pixel_y(), 146);
  // The vertical speed takes the facing's sign.
  EXPECT_EQ(particles[0]->dx(), 5);
  EXPECT_EQ(particles[0]->dy(), -6);
  EXPECT_EQ(particles[0]->attached(), monster);

  // The dropped item takes over the monster's own speed. The negative dx also keeps it facing left
  // for the beams and the fire below.
  evaluate(*monster, "dx = -2");
  evaluate(*monster, "dy = -5");
  EXPECT_EQ(run("drop_item(\"GOLD_COIN\", 9)"), 0);
  const auto items = objects_of<InventoryObject>();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->item(), item("GOLD_COIN"));
  EXPECT_EQ(items[0]->count(), 1);
  EXPECT_EQ(items[0]->flag_id(), 9);
  EXPECT_EQ(items[0]->dx(), -2);
  EXPECT_EQ(items[0]->dy(), -5);
  EXPECT_EQ(items[0]->pixel_x(), 100);

  EXPECT_EQ(run("launch_light_beam(8, 0)"), 0);
  EXPECT_EQ(run("launch_downward_light_beam(0, 4)"), 0);
  EXPECT_EQ(run("launch_upward_light_beam(0, -4)"), 0);
  strings beams;
  for (const auto& b : objects_of<Beam>())
    beams.push_back(std::to_string(b->pixel_x()) + "," + std::to_string(b->pixel_y()) + " " +
                    std::to_string(b->direction));
  // Each entry is the position and the direction: 6 is left, 4 down and 0 up. Only the first beam
  // has a horizontal offset, which is mirrored to 92.
  EXPECT_EQ(beams, (strings{"92,144 6", "100,148 4", "100,140 0"}));

  // The fire starts on the box's lowest row.
  EXPECT_EQ(run("there_is_no_inferno()"), 1);
  EXPECT_EQ(run("launch_fire_attack()"), 1);
  const auto fires = objects_of<FireAttack>();
  // An ASSERT, since the next lines read the first fire.
  ASSERT_FALSE(fires.empty());
  // The box ends at y 160, so its lowest row is 159.
  EXPECT_EQ(fires[0]->pixel_y(), 159);
  EXPECT_EQ(fires[0]->direction, 6);
  // The answer turns from 1 to 0 while a fire attack is in the world.
  EXPECT_EQ(run("there_is_no_inferno()"), 0);

  // An unknown missile type is an exception in the script and not a launch that does nothing.
  EXPECT_THROW(run("launch_missile(\"no_such_missile\", 0, 0, 0, 0)"), std::runtime_error);
}

TEST_F(MonsterScripts, SoundsPlayAtTheMonsterOrBesideItOnTheFacingSide) {
  testing::world_config config;  // audio off: only the recorder hears
  testing::sound_recorder sounds;
  game::set_view(0, 0);
  // The middle of the 640 x 480 view, so a sound made at the monster is equally loud on both
  // sides.
  monster->set_position(320 * 8, 240 * 8);
  EXPECT_EQ(run("play_sound(\"step\")"), 0);
  monster->dir = 0;
  EXPECT_EQ(run("play_displaced_sound(\"step\", 300, 0)"), 0);  // 300 pixels left of it
  monster->dir = 1;
  EXPECT_EQ(run("play_displaced_sound(\"step\", 300, 0, 100)"), 0);
  ASSERT_EQ(sounds.lines.size(), 3u);
  // Reads the two volumes out of the recorder's line, "step" followed by left and right.
  auto volumes = [&](std::size_t i) {
    int left = 0, right = 0;
    std::sscanf(sounds.lines[i].c_str(), "step %d %d", &left, &right);
    return std::make_pair(left, right);
  };
  EXPECT_EQ(volumes(0).first, volumes(0).second);
  EXPECT_GT(volumes(1).first, volumes(1).second);
  EXPECT_LT(volumes(2).first, volumes(2).second);
  // The two displaced sounds are equally far from the middle on opposite sides, so the lower
  // volume comes from the 100 given as the last argument.
  EXPECT_LT(volumes(2).second, volumes(1).first);
}

TEST_F(MonsterScripts, FaceTurnsTowardAnEntityOnly) {
  const auto right = testing::add_target(150, 144);
  const auto left = testing::add_target(50, 144);
  monster->dir = 0;
  // The evaluate helper always passes an empty value as arg, so a script here has no entity to
  // name. The cases below therefore go through call_method.
  EXPECT_THROW(evaluate(*monster, "@face(arg)"), std::runtime_error);  // arg is 0: no entity
  EXPECT_EQ(monster->call_method(qstring("face"), {value(right)}).to_int(), 0);
  EXPECT_EQ(monster->dir, 1);
  monster->call_method(qstring("face"), {value(left)});
  EXPECT_EQ(monster->dir, 0);
  try {
    monster->call_method(qstring("face"), {value(make_string("x"))});
    // Reached only if nothing was thrown.
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Can only face entities");
  }
  // No argument at all is another error than an argument of the wrong kind.
  EXPECT_THROW(monster->call_method(qstring("face"), {}), std::out_of_range);
}

TEST_F(MonsterScripts, WithoutAHeroineHerBuiltInsAndMeleeGiveZero) {
  monster->dir = 1;
  for (const char* call : {"player_is_below()", "face_player()", "horiz_player_dist()", "vert_player_dist()",
                           "facing_player()", "player_facing_self()", "player_ducking()", "intersects_player()",
                           "melee_strike(0, 0, 100, 100, 5)"})
    EXPECT_EQ(run(call), 0) << call;
  // The face_player call in the loop had nobody to turn to and left the facing alone.
  EXPECT_EQ(monster->dir, 1);
  // The fifth argument, the amount, is required even when there is no heroine to hit.
  EXPECT_THROW(run("melee_strike(0, 0, 100, 100)"), std::out_of_range);
}

TEST_F(MonsterScripts, TheHeroineBuiltIns) {
  // Both boxes are 32 wide and, in most rows, 32 high: the monster's spans x 84 to 116, hers x 124
  // to 156 when she stands at 140, so they are 8 pixels apart. At 120 hers begins at 104 and they
  // overlap.
  const boost::intrusive_ptr<testing::heroine_double> her = add_heroine(140, 150);
  struct heroine_case {
    int her_x, her_y;
    bool her_right;
    int her_height;
    int dir;
    const char* call;
    int expected;
  } cases[] = {
      {140, 150, true, 32, 1, "horiz_player_dist()", 40},
      {140, 150, true, 32, 1, "vert_player_dist()", 6},
      {140, 150, true, 32, 1, "player_is_below()", 0},  // boxes apart horizontally
      {120, 150, true, 32, 1, "player_is_below()", 1},
      {120, 144, true, 32, 1, "player_is_below()", 0},  // tops level
      {140, 150, true, 32, 1, "facing_player()", 1},
      {140, 150, true, 32, 0, "facing_player()", 0},
      {140, 150, true, 32, 2, "facing_player()", 0},    // only 1 faces right
      {60, 150, true, 32, 0, "facing_player()", 1},
      {140, 150, true, 32, 1, "player_facing_self()", 0},
      {140, 150, false, 32, 1, "player_facing_self()", 1},
      {100, 150, true, 32, 1, "player_facing_self()", 1},  // level: in front of her
      {140, 150, true, 32, 1, "player_ducking()", 1},
      {140, 150, true, 48, 1, "player_ducking()", 0},
      {140, 150, true, 32, 1, "intersects_player()", 0},
      {120, 150, true, 32, 1, "intersects_player()", 1},
      {140, 150, true, 32, 1, "event()", 0},
      {140, 150, true, 32, 1, "melee_strike(10, -16, 20, 32, 5)", 1},  // 110 to 130 meets her 124
      {140, 150, true, 32, 1, "melee_strike(0, -16, 20, 32, 5)", 0},   // 100 to 120 does not
      {140, 150, true, 32, 0, "melee_strike(-44, -16, 20, 32, 5)", 1}, // mirrored: 124 to 144
  };
  // Each row sets the position, facing, height and dir it needs, so the rows don't depend on each
  // other. Only the damage she records adds up.
  for (const heroine_case& c : cases) {
    her->set_position(c.her_x * 8, c.her_y * 8);
    her->right = c.her_right;
    her->h = c.her_height;
    monster->dir = c.dir;
    EXPECT_EQ(run(c.call), c.expected) << c.call << " with her at " << c.her_x << "," << c.her_y;
  }
  // One entry for each melee_strike that returned 1: the amount 5 and damage type 3. The strike
  // that missed left none.
  EXPECT_EQ(her->damage, (std::vector<std::pair<int, int>>{{5, 3}, {5, 3}}));
  her->set_position(40 * 8, 150 * 8);
  monster->dir = 1;
  // It returns 0 although it turned the monster, so the result does not tell whether it did.
  EXPECT_EQ(run("face_player()"), 0);
  EXPECT_EQ(monster->dir, 0);
  // The value is the first event argument the handler is run with, which evaluate leaves at 0
  // unless told otherwise.
  EXPECT_EQ(value_of(*monster, "event()", 77).to_int(), 77);
}

TEST_F(MonsterScripts, BarsAndThreadsDrawAtTheSpriteCorner) {
  // Takes down the drawing calls as text, so it must exist before the monster is drawn.
  testing::draw_recorder draws;
  const frame_view view = game::current_frame_view(0);
  const boost::intrusive_ptr<Monster> drawer = spawn("drawer",
                                                     "on draw:\n"
                                                     "    draw_bar(2, 3, 10, 4, 0xff0000)\n"
                                                     "    draw_thread(100)\n",
                                                     50, 144);
  // The position is the sprite's corner in 256ths of a pixel: 34 is 50 - 16 and 128 is 144 - 16.
  // The bar's offsets count from there, so 2,3 becomes 36,131. The thread goes from 84 to 128,
  // which is 44 high.
  drawer->draw_subpixel(view, 34 * 256, 128 * 256);
  // The thread runs from y 100 - 16 down to the sprite's top, at its
  // middle less a pixel.
  EXPECT_EQ(draws.lines, (strings{"fill #00ff0000 at 36,131 size 10x4", "fill #00ffffff at 49,84 size 2x44"}));
}

}  // namespace
}  // namespace corvane::vantrel
