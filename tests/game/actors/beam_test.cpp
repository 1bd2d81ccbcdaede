/*
 * Checks how light and fire beams grow, age, hurt and are drawn, in small grids built by each
 * test. Beams made by the create functions are looked up again in the object list and updated by
 * hand, so other objects in the world stay where they are. Damage is tested through run, which
 * moves the frame counter along with the beam; growth and lifetime use bare updates. The drawing
 * test bypasses the list and sets a beam's length directly.
 */
#include "game/actors/beam.hpp"

#include <gtest/gtest.h>

#include "actor_fixture.hpp"
#include "game/actors/missile.hpp"
#include "game/world/creature.hpp"

namespace corvane::vantrel {
namespace {

using damage_list = std::vector<std::pair<int, int>>;
using testing::add_target;

class Beams : public testing::ActorTest {
 protected:
  // Updates with the frame counter at the beam's age, as in a game that
  // cast it on frame 0.
  static void run(Beam& beam, int ticks) {
    // A beam that dies early ends the loop, so it is never updated after its death.
    for (int i = 0; i < ticks && beam.alive(); ++i) {
      game::current().frame_count = beam.age + 1;
      beam.update();
    }
  }
};

TEST_F(Beams, GrowUntilTheyMeetAWall) {
  // Walls at column 6 (x 192 to 224) and row 9 (y 288 to 320).
  std::vector<std::tuple<int, int, char>> cells;
  for (int i = 0; i < 15; ++i) cells.push_back({6, i, '#'});
  for (int i = 0; i < 20; ++i) cells.push_back({i, 9, '#'});
  use_grid(cells);
  struct grow_case {
    int x, y, direction;
    int width, height, hot_x, hot_y;
  };
  // Each start lies 100 pixels from the wall it faces: 192 - 92 going right, 324 - 224 left, 288 -
  // 188 down, 420 - 320 up. The hot spot stays at the starting point, so it is at 0 along the beam
  // going right or down and at the full length going left or up.
  for (const grow_case& c : {grow_case{92, 100, 2, 100, 16, 0, 8},
                             {324, 100, 6, 100, 16, 100, 8},
                             {100, 188, 4, 16, 100, 8, 0},
                             {100, 420, 0, 16, 100, 8, 100}}) {
    // only_object accepts exactly one live beam, so the previous case's must go first.
    game::clear_objects();
    create_light_beam(c.x, c.y, c.direction);
    const auto beam = only_object<Beam>();
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->length, 16);
    std::vector<int> lengths;
    for (int i = 0; i < 5; ++i) {
      beam->update();
      lengths.push_back(beam->length);
    }
    SCOPED_TRACE(c.direction);
    // From 16 the length gains 32 an update; the third step would give 112 and is cut to the
    // wall's 100.
    EXPECT_EQ(lengths, (std::vector<int>{48, 80, 100, 100, 100}));
    EXPECT_EQ(beam->width(), c.width);
    EXPECT_EQ(beam->height(), c.height);
    EXPECT_EQ(beam->hot_spot_x(), c.hot_x);
    EXPECT_EQ(beam->hot_spot_y(), c.hot_y);
  }
  game::clear_objects();
  create_fire_beam(92, 100, 2);
  const auto fire = only_object<Beam>();
  ASSERT_TRUE(fire);
  EXPECT_EQ(fire->kind, Beam::fire);
  EXPECT_EQ(fire->length, 16);
  EXPECT_EQ(fire->z_order(), 21);
  EXPECT_FALSE(fire->is_queryable());
}

TEST_F(Beams, LightLivesSixtyThreeUpdatesAndFireThirtyOne) {
  use_grid();
  create_light_beam(100, 100, 2);
  create_fire_beam(100, 200, 2);
  // The light beam comes first because it was created first; these pointers also keep a dead beam
  // readable.
  const auto beams = objects_of<Beam>();
  ASSERT_EQ(beams.size(), 2u);
  for (int i = 0; i < 31; ++i)
    for (const auto& b : beams) b->update();
  EXPECT_TRUE(beams[0]->alive());
  EXPECT_TRUE(beams[1]->alive());
  beams[1]->update();
  EXPECT_FALSE(beams[1]->alive());
  for (int i = 31; i < 63; ++i) beams[0]->update();
  EXPECT_TRUE(beams[0]->alive());
  beams[0]->update();
  EXPECT_FALSE(beams[0]->alive());
}

TEST_F(Beams, HurtEverythingTheyCoverEveryEighthFrameOnceOldEnough) {
  // A floor from y 128: a downward beam from y 100 reaches it at once.
  std::vector<std::tuple<int, int, char>> floor;
  for (int i = 0; i < 20; ++i) floor.push_back({i, 4, '#'});
  use_grid(floor);
  game::seams::reseed_random(5489);
  create_light_beam(100, 100, 4);
  const auto caster = add_target(100, 110, 3);
  // The target's side, 3, does not spare it. The sparks are not updated here, so they are still at
  // their launch point, y 100 + 28 = 128.
  run(*only_object<Beam>(), 63);
  // Frames 24, 32, ..., 56: light damage, and a spark from the beam's foot.
  EXPECT_EQ(caster->damage, damage_list(5, {10, damage_light}));
  const auto sparks = objects_of<Missile>();
  ASSERT_EQ(sparks.size(), 5u);
  for (const auto& s : sparks) {
    EXPECT_EQ(s->type().name, "LIGHT_SPARK");
    EXPECT_EQ(s->alignment(), 0);
    EXPECT_EQ(s->pixel_x(), 100);
    EXPECT_EQ(s->pixel_y(), 128);
    EXPECT_EQ(s->dy(), -24);
    EXPECT_EQ(s->dx() % 4, 0);
    EXPECT_LE(std::abs(s->dx()), 24);
  }

  // Sideways: the same hurt, never a spark; fire from frame 16 on.
  game::clear_objects();
  create_light_beam(100, 60, 2);
  const auto side = add_target(110, 60, 0);
  run(*only_object<Beam>(), 63);
  EXPECT_EQ(side->damage.size(), 5u);
  EXPECT_TRUE(objects_of<Missile>().empty());
  game::clear_objects();
  create_fire_beam(100, 60, 2);
  const auto burnt = add_target(110, 60, 0);
  run(*only_object<Beam>(), 31);
  // Within 31 updates fire hurts on frames 16 and 24 only.
  EXPECT_EQ(burnt->damage, damage_list(2, {8, damage_fire}));
}

TEST_F(Beams, DrawSixteenPixelSegmentsEndingFlushWithTheBeam) {
  use_grid();
  struct draw_case {
    int direction, length;
    std::vector<std::string> at;
  };
  char colour[16];
  std::snprintf(colour, sizeof colour, "%08x", testing::light_beam_colours[0]);
  const std::string horizontal = std::string("bitmap #") + colour;
  // The last segment is pulled back to end with the beam, overlapping its neighbour: length 40
  // from x 100 ends at 140, so it starts at 124, not 132.
  for (const draw_case& c : {draw_case{2, 40, {"at 100,92 ", "at 116,92 ", "at 124,92 "}},
                             {2, 16, {"at 100,92 "}},
                             {2, 48, {"at 100,92 ", "at 116,92 ", "at 132,92 "}},
                             {6, 40, {"at 60,92 ", "at 76,92 ", "at 84,92 "}},
                             {4, 20, {"at 92,100 ", "at 92,104 "}}}) {
    Beam beam(100, 100, Beam::light, c.direction);
    beam.length = c.length;
    testing::draw_recorder draws;
    beam.draw_at(game::current_frame_view(0));
    std::vector<std::string> at;
    for (const std::string& line : draws.lines) {
      at.push_back(line.substr(line.find("at "), line.find(' ', line.find("at ") + 3) - line.find("at ") + 1));
      // Vertical beams use the other tile, whose colour differs, so the line's start tells which
      // piece was drawn.
      EXPECT_EQ(line.find(horizontal) == 0, !beam.vertical()) << line;
    }
    EXPECT_EQ(at, c.at) << c.direction << " " << c.length;
  }
}

}  // namespace
}  // namespace corvane::vantrel
