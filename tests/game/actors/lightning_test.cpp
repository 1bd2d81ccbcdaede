/*
 * Checks how a lightning bolt moves, hurts, weakens, draws and saves by comparing exact numbers. A
 * bolt's head runs 16 pixels a tick while its origin stays where it began, and the box and
 * pictures are worked out from the gap between the two. Objects it has hurt go into its hit list,
 * which keeps them from being hurt again and is saved with the bolt. Tests either find the bolt
 * that create_lightning put in the object list or build one directly and set its fields by hand.
 */
#include "game/actors/lightning.hpp"

#include <gtest/gtest.h>

#include "actor_fixture.hpp"
#include "game/actors/bubble.hpp"
#include "monster_fixture.hpp"
#include "player_fixture.hpp"
#include "game/world/creature.hpp"

namespace corvane::vantrel {
namespace {

using damage_list = std::vector<std::pair<int, int>>;
using strings = std::vector<std::string>;
using testing::add_target;

// A solid box that stops a bolt and takes no harm.
class blocker : public testing::box_entity {
 public:
  using box_entity::box_entity;
  bool is_solid() const override { return true; }
};

class Lightning : public testing::ActorTest {
 protected:
  boost::intrusive_ptr<lightning> only_bolt() {
    const auto bolts = objects_of<lightning>();
    // An EXPECT, because gtest's ASSERT macros return void and cannot stand in a function that
    // returns a value. A wrong count is reported and the run goes on, so a caller may get null.
    EXPECT_EQ(bolts.size(), 1u);
    return bolts.empty() ? nullptr : bolts[0];
  }
  static void run(lightning& bolt, int ticks) {
    for (int i = 0; i < ticks && bolt.alive(); ++i) bolt.update();
  }
  // The bytes of a signed integer in the stream's form.
  static std::string int_bytes(int v) {
    std::string stream;
    serializer out(stream, "");
    // The serializer writes its header on construction, so the size at this point marks where the
    // integer will start.
    const std::size_t header = stream.size();
    out.write_int(v);
    return stream.substr(header);
  }
};

TEST_F(Lightning, HurtsEachObjectOnceAndWeakensEachTimeItIsStopped) {
  std::vector<std::tuple<int, int, char>> wall_cells;
  for (int row = 0; row < 15; ++row) wall_cells.push_back({18, row, '#'});  // x 576 to 608
  use_grid(wall_cells);
  create_lightning(40, 100, 2, 4, 0);
  const auto bolt = only_bolt();
  ASSERT_TRUE(bolt);
  EXPECT_EQ(bolt->origin, 40);
  EXPECT_EQ(bolt->flag_id(), -1);
  EXPECT_EQ(bolt->z_order(), 16);
  EXPECT_FALSE(bolt->is_queryable());
  const std::vector targets{add_target(100, 100), add_target(150, 104), add_target(200, 96)};
  boost::intrusive_ptr<blocker> wall(new blocker(300, 100));
  game::add_object(wall);
  // Head from x 40 to the wall's side at 284: 15 full steps and a part.
  run(*bolt, 16);
  EXPECT_EQ(bolt->pixel_x(), 284);
  EXPECT_FALSE(bolt->stopped);
  // The head stands against the blocker, so both ticks are stopped ones and cost one strength
  // apiece: 4, 3, 2.
  run(*bolt, 2);
  EXPECT_TRUE(bolt->stopped);
  EXPECT_EQ(bolt->strength, 2);
  EXPECT_EQ(bolt->age, 18);
  // Strength 4 gives 4 * 3 / 2 = 6. The single entry shows that the box, though it trails over a
  // target for several ticks, does not hurt it again.
  for (const auto& t : targets) EXPECT_EQ(t->damage, (damage_list{{6, damage_electrical}}));
  // The first three in the order they were met.
  ASSERT_EQ(bolt->hit.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bolt->hit[i], targets[i]);

  // The way clears; the next thing met takes 2 * 3 / 2.
  wall->mark_dead();
  game::erase_dead();
  const auto fourth = add_target(400, 100);
  run(*bolt, 8);
  EXPECT_EQ(fourth->damage, (damage_list{{3, damage_electrical}}));
  for (const auto& t : targets) EXPECT_EQ(t->damage.size(), 1u);

  // At the wall it stops twice more and dies on the second.
  while (bolt->alive() && bolt->age < 100) bolt->update();
  // From 284 to 576 is 292 pixels, 18 full steps and one of 4, so 19 ticks bring the age from 18
  // to 37. The stopped ticks 38 and 39 use up the last 2 strength.
  EXPECT_EQ(bolt->age, 39);
  EXPECT_EQ(bolt->pixel_x(), 576);
  EXPECT_FALSE(bolt->alive());
  EXPECT_EQ(bolt->strength, 0);
}

TEST_F(Lightning, SkipsItsOwnSideAndWhatElectricityCannotHurt) {
  use_grid();
  struct side_case {
    int alignment;
    damage_list side_one, side_two, immune;
  };
  const damage_list hurt{{6, damage_electrical}};
  // A bolt of side 0 hurts both sides; one of side 1 or 2 passes through its own. The immune
  // target is of side 0, so its side cannot be what spares it from bolts 1 and 2.
  for (const side_case& c : {side_case{0, hurt, hurt, {}}, side_case{1, {}, hurt, {}}, side_case{2, hurt, {}, {}}}) {
    game::clear_objects();
    const auto one = add_target(100, 100, 1), two = add_target(130, 100, 2), immune = add_target(160, 100, 0, false);
    create_lightning(40, 100, 2, 4, c.alignment);
    // Ten ticks take the head from 40 to 200, beyond the last target at 160.
    run(*only_bolt(), 10);
    SCOPED_TRACE(c.alignment);
    EXPECT_EQ(only_bolt()->alignment(), c.alignment);
    EXPECT_EQ(one->damage, c.side_one);
    EXPECT_EQ(two->damage, c.side_two);
    EXPECT_EQ(immune->damage, c.immune);
  }
}

class LightningAndMonsters : public testing::MonsterTest {};

TEST_F(LightningAndMonsters, TakeSixFromAStrengthFourBoltOnceEachUnlessImmune) {
  load_type("bolt_victim", "no_blood\n");
  load_type("bolt_proof", "no_blood\nimmune electrical\n");
  const std::vector monsters{add("bolt_victim", 100, 100), add("bolt_victim", 140, 100), add("bolt_proof", 180, 100),
                             add("bolt_victim", 220, 100)};
  for (const auto& m : monsters) m->hp = 50;
  create_lightning(40, 100, 2, 4, 0);
  const auto bolts = objects_of<lightning>();
  ASSERT_EQ(bolts.size(), 1u);
  for (int i = 0; i < 20; ++i) bolts[0]->update();
  EXPECT_EQ(monsters[0]->hp, 44);
  EXPECT_EQ(monsters[1]->hp, 44);
  EXPECT_EQ(monsters[2]->hp, 50);
  EXPECT_EQ(monsters[3]->hp, 44);
  // The immune monster is not recorded: the list holds what took harm, not what was touched.
  EXPECT_EQ(bolts[0]->hit.size(), 3u);
}

class LightningAndHeroine : public testing::PlayerTest {};

TEST_F(LightningAndHeroine, PassesThroughHerOnlyWhenOfHerSide) {
  use_floor();
  spawn(200);
  create_lightning(100, 290, 2, 4, heroine->alignment());
  ticks(12);
  EXPECT_EQ(game::current().life, 20);
  game::clear_objects();
  spawn(200);
  create_lightning(100, 290, 2, 4, 0);
  ticks(12);
  EXPECT_EQ(game::current().life, 14);
}

TEST_F(Lightning, TrailsABoxBehindItsHeadNoLongerThanItsStrengthAllows) {
  use_grid();
  struct box_case {
    int x, y, direction, strength;
    int origin_shift;  // head minus origin, along the bolt
    int width, height, hot_x, hot_y;
  };
  // The box is as long as the gap from origin to head, up to 16 pixels per strength: a gap of 100
  // at strength 4 gives 64, one of 90 at strength 5 gives 80. The hot spot marks the head, so it
  // is at the far end for directions 2 and 4 and at 0 for 6 and 0.
  for (const box_case& c : {box_case{300, 200, 2, 4, 0, 0, 8, 0, 4},
                            {300, 200, 2, 4, 40, 40, 8, 40, 4},
                            {300, 200, 2, 4, 100, 64, 8, 64, 4},
                            {300, 200, 6, 3, -30, 30, 8, 0, 4},
                            {300, 200, 6, 3, -60, 48, 8, 0, 4},
                            {300, 200, 4, 5, 70, 8, 70, 4, 70},
                            {300, 200, 0, 5, -90, 8, 80, 4, 0}}) {
    lightning bolt(c.x, c.y, c.direction, c.strength, 0);
    // The constructor puts origin at the head. A shift of 40 at x 300 leaves it at 260, as if the
    // bolt had flown 40 pixels.
    bolt.origin -= c.origin_shift;
    SCOPED_TRACE(c.direction * 100 + c.origin_shift);
    EXPECT_EQ(bolt.width(), c.width);
    EXPECT_EQ(bolt.height(), c.height);
    EXPECT_EQ(bolt.hot_spot_x(), c.hot_x);
    EXPECT_EQ(bolt.hot_spot_y(), c.hot_y);
  }
  // Vertical bolts start from their y.
  create_lightning(10, 20, 0, 2, 0);
  EXPECT_EQ(only_bolt()->origin, 20);
}

TEST_F(Lightning, DrawsItsBoxBlackThenHeadMiddlePiecesAndTail) {
  use_grid();
  char colour[3][16];
  for (int i = 0; i < 3; ++i) std::snprintf(colour[i], sizeof colour[i], "#%08x", testing::lightning_colours[i]);
  const std::string head = std::string("bitmap ") + colour[0], middle = std::string("bitmap ") + colour[1],
                    tail = std::string("bitmap ") + colour[2];
  struct draw_case {
    int direction, strength;
    int origin;
    strings lines;
  };
  // Heads at (300, 200); sprite corners at the box's top-left. The
  // recorder shows the bitmap's flags: 1 mirrored, 4 turned.
  for (const draw_case& c : {
           // The box is 64 long here, from 300 to 364. The middle piece starts 16 pixels in and
           // runs from 316 to 348, so the tail's 32 pixels reach 16 past the box. In the next case
           // the gap of 100 is cut to 96, which leaves room for two middle pieces; the short
           // vertical bolts have none.
           draw_case{6, 4, 364,
                     {"fill #00000000 at 300,196 size 64x8", head + " at 296,194 src 0,0 size 16x12",
                      middle + " at 316,196 src 0,0 size 32x8", tail + " at 348,196 src 0,0 size 32x8"}},
           {2, 6, 200,
            {"fill #00000000 at 204,196 size 96x8", head + " at 284,194 src 0,0 size 16x12 flags 1",
             middle + " at 220,196 src 0,0 size 32x8 flags 1", middle + " at 252,196 src 0,0 size 32x8 flags 1",
             tail + " at 188,196 src 0,0 size 32x8 flags 1"}},
           {0, 3, 240,
            {"fill #00000000 at 296,200 size 8x40", head + " at 294,196 src 0,0 size 12x16 flags 4",
             tail + " at 296,232 src 0,0 size 8x32 flags 4"}},
           {4, 2, 100,
            {"fill #00000000 at 296,168 size 8x32", head + " at 294,184 src 0,0 size 12x16 flags 5",
             tail + " at 296,152 src 0,0 size 8x32 flags 5"}},
       }) {
    lightning bolt(300, 200, c.direction, c.strength, 0);
    bolt.origin = c.origin;
    bolt.age = 5;
    testing::draw_recorder draws;
    bolt.draw_at(game::current_frame_view(0));
    EXPECT_EQ(draws.lines, c.lines) << c.direction;
  }
}

TEST_F(Lightning, SavesTheObjectsItHitInTheOrderItHitThem) {
  use_grid();
  // Of a savegame class, so that the references can be written.
  const std::vector<entity_ptr> targets{new Bubble(100, 100), new Bubble(130, 100), new Bubble(160, 100)};
  boost::intrusive_ptr<lightning> bolt(new lightning(40, 100, 6, 5, 3));
  bolt->origin = 77;
  bolt->age = 12;
  bolt->stopped = true;
  // A rotated order, so that a list sorted or reversed on the way would fail. Entry i is
  // targets[(i + 2) % 3], which gives 2, 0, 1.
  bolt->hit = {targets[2], targets[0], targets[1]};
  const std::string stream = testing::record_of(bolt);
  const object_ptr back = testing::read_back(stream);
  auto* read = dynamic_cast<lightning*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->direction, 6);
  EXPECT_EQ(read->strength, 5);
  EXPECT_EQ(read->alignment(), 3);
  EXPECT_EQ(read->origin, 77);
  EXPECT_EQ(read->age, 12);
  EXPECT_TRUE(read->stopped);
  ASSERT_EQ(read->hit.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(read->hit[i]);
    // Reading makes new objects, so the bubbles are matched by x, which differs among the three,
    // and not by pointer.
    EXPECT_EQ(read->hit[i]->x(), targets[(i + 2) % 3]->x());
  }
  EXPECT_EQ(testing::record_of(back), stream);

  // A saved strength beyond any level is taken back into range.
  bolt->hit.clear();
  for (const auto& [saved, loaded] : {std::pair{0, 1}, {-7, 1}, {1 << 20, lightning::max_strength}}) {
    bolt->strength = saved;
    const object_ptr again = testing::read_back(testing::record_of(bolt));
    EXPECT_EQ(static_cast<lightning&>(*again).strength, loaded) << saved;
  }
}

TEST_F(Lightning, RefusesAHitCountBeyondTheStreamBeforeAllocating) {
  boost::intrusive_ptr<lightning> bolt(new lightning(40, 100, 2, 4, 0));
  // With no hits, age 0 and stopped false, the last three values take one byte apiece, which the
  // slicing below relies on.
  const std::string empty = testing::record_of(bolt);
  // The count, age 0 and stopped false end the record.
  const std::string head = empty.substr(0, empty.size() - 3), tail = empty.substr(empty.size() - 2);
  // Even 3 is too many, as only the two bytes of tail follow the count. The last value is the
  // lowest int, written as a subtraction because 2147483648 does not fit an int.
  for (const int count : {3, 1000, -1, -2147483647 - 1}) {
    const std::string stream = head + int_bytes(count) + tail;
    try {
      testing::read_back(stream);
      ADD_FAILURE() << count;
    } catch (const deserializer::error& e) {
      EXPECT_STREQ(e.what(), deserializer::past_end) << count;
    }
  }
  // Two null entries fit in what follows.
  const object_ptr two = testing::read_back(head + int_bytes(2) + std::string(2, '\0') + tail);
  EXPECT_EQ(static_cast<lightning&>(*two).hit.size(), 2u);
}

}  // namespace
}  // namespace corvane::vantrel
