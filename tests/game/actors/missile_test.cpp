/*
 * Checks missiles from launch to death, and their saved form, by updating them tick by tick in
 * small grids of known cells. An update moves the missile sideways and then vertically, lets
 * gravity or water change its speed, and hurts what it overlaps; a fully blocked move or a
 * successful hit ends it. Behaviour comes from a named type in a shared table, which a saved
 * missile refers to by name, or by index in older streams. Expected values mix units: pixels,
 * quarter pixels for speed and eighths for position.
 */
#include "game/actors/missile.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "actor_fixture.hpp"
#include "game/world/creature.hpp"

namespace corvane::vantrel {
namespace {

using damage_list = std::vector<std::pair<int, int>>;
using testing::add_target;

class Missiles : public testing::ActorTest {
 protected:
  boost::intrusive_ptr<Missile> launch(const std::string& type, int x, int y, int dx, int dy, int alignment = 0) {
    boost::intrusive_ptr<Missile> m(new Missile(type, x, y, dx, dy, alignment));
    game::add_object(m);
    return m;
  }
};

TEST_F(Missiles, FlyAtFourTimesTheGivenSpeedInQuarterPixels) {
  use_grid();
  const auto m = launch("plain", 100, 100, 10, -1, 3);
  // Speeds count quarters of a pixel and positions eighths. 10 is stored as 40 quarters, which is
  // 10 pixels a tick and adds 80 to x.
  EXPECT_EQ(m->dx(), 40);
  EXPECT_EQ(m->dy(), -4);
  EXPECT_EQ(m->flag_id(), -1);
  EXPECT_EQ(m->alignment(), 3);
  EXPECT_EQ(m->z_order(), 20);
  EXPECT_EQ(m->corner_cut(), 4);
  EXPECT_FALSE(m->is_queryable());
  m->update();
  EXPECT_EQ(m->x(), 800 + 80);  // 10 pixels
  EXPECT_EQ(m->y(), 800 - 8);
  try {
    // The type is looked up during construction, so an unknown name throws and no missile comes to
    // exist.
    Missile("dart", 0, 0, 0, 0, 0);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal missile name: 'dart'");
  }
}

TEST_F(Missiles, BlockedSidewaysDieWithoutTheVerticalMoveYetStillHit) {
  use_grid({{5, 3, '#'}});  // a block from x 160, y 96 to 128
  const auto target = add_target(150, 110);
  const auto m = launch("plain", 156, 110, 2, 2);  // box right edge on the wall
  m->update();
  EXPECT_FALSE(m->alive());
  EXPECT_EQ(m->x(), 156 * 8);
  // Its dy would have taken it 2 pixels down. A sideways move that gets nowhere ends the flight
  // before the vertical one, but hits are still dealt on that tick.
  EXPECT_EQ(m->y(), 110 * 8);
  EXPECT_EQ(target->damage, (damage_list{{4, damage_fire}}));

  // A move that gets part of the way leaves it alive; the next kills it.
  game::clear_objects();
  const auto partial = launch("plain", 150, 110, 10, 0);
  partial->update();
  EXPECT_TRUE(partial->alive());
  // Of the 10 pixels asked for, 6 are free before the box's right edge meets the block at 160.
  EXPECT_EQ(partial->x(), 156 * 8);
}

TEST_F(Missiles, AMovingMissileStopsUnderwaterOnlyMissilesAtDryCells) {
  std::vector<std::string> rows = testing::probe_grid(20, 15);
  for (int r = 5; r < 15; ++r) rows[r] = std::string(20, 'w');  // water from y 160
  use_rows(rows);
  const auto swimmer = launch("swimmer", 100, 169, 0, -2);  // 2 pixels a tick, box top 4 above
  EXPECT_TRUE(swimmer->is_underwater_only());
  std::vector<int> heights;
  // The limit of 10 ends the loop should the missile not die. Heights are taken after the update,
  // so the fatal tick is in the list too.
  while (swimmer->alive() && heights.size() < 10) {
    swimmer->update();
    heights.push_back(swimmer->pixel_y());
  }
  // The third move gets 1 of its 2 pixels, to the surface; the fourth none.
  EXPECT_EQ(heights, (std::vector<int>{167, 165, 164, 164}));
  const auto plain = launch("plain", 100, 169, 0, -2);
  EXPECT_FALSE(plain->is_underwater_only());
  // Six ticks of 2 pixels lead to y 157, above the surface at 160.
  for (int i = 0; i < 6; ++i) plain->update();
  EXPECT_TRUE(plain->alive());
}

TEST_F(Missiles, HitEveryDamageableObjectOfAnotherSideOnOneTick) {
  use_grid();
  struct side_case {
    int alignment;
    damage_list side_0, side_1, side_2;
  };
  const damage_list hit{{4, damage_fire}};
  // Side 0 spares no side, not even its own; sides 1 and 2 spare their own. The targets all
  // overlap the missile, so a single update has to reach them all before it ends.
  for (const side_case& c : {side_case{0, hit, hit, hit}, side_case{1, hit, {}, hit}, side_case{2, hit, hit, {}}}) {
    game::clear_objects();
    const auto t0 = add_target(200, 200, 0), t1 = add_target(210, 200, 1), t2 = add_target(190, 200, 2);
    const auto immune = add_target(200, 205, 0, false);
    const auto m = launch("plain", 200, 200, 0, 0, c.alignment);
    m->update();
    EXPECT_EQ(t0->damage, c.side_0) << c.alignment;
    EXPECT_EQ(t1->damage, c.side_1) << c.alignment;
    EXPECT_EQ(t2->damage, c.side_2) << c.alignment;
    EXPECT_TRUE(immune->damage.empty());
    EXPECT_FALSE(m->alive());
  }
  // Nothing it may hurt: it flies on.
  game::clear_objects();
  add_target(200, 200, 1);
  add_target(200, 200, 0, false);
  const auto m = launch("plain", 200, 200, 1, 0, 1);
  m->update();
  EXPECT_TRUE(m->alive());
}

TEST_F(Missiles, GravityPullsUpToFortyAndFloatersRiseInWaterToEight) {
  use_grid();
  const auto falling = launch("falling", 100, 10, 0, 0);
  // Gravity adds 1 a tick, so 40 ticks reach the limit and the other 5 show that it holds.
  for (int i = 0; i < 45; ++i) falling->update();
  EXPECT_EQ(falling->dy(), 40);
  EXPECT_TRUE(falling->alive());

  std::vector<std::string> rows(15, std::string(20, 'w'));
  use_rows(rows);
  const auto floater = launch("floater", 100, 400, 0, 0);
  const auto sinker = launch("falling", 200, 10, 0, 0);
  std::vector<int> speeds;
  for (int frame = 0; frame < 20; ++frame) {
    // Rising gains speed on odd frames alone, and nothing here advances the count, so the loop
    // sets it. Frame 15 brings the limit of -8, which later frames leave as it is.
    game::current().frame_count = frame;
    floater->update();
    sinker->update();
    speeds.push_back(floater->dy());
  }
  EXPECT_EQ(speeds, (std::vector<int>{0, -1, -1, -2, -2, -3, -3, -4, -4, -5, -5, -6, -6, -7, -7, -8, -8, -8, -8, -8}));
  EXPECT_EQ(sinker->dy(), 20);  // in water, but no floater

  // Out of water a floater falls.
  use_grid();
  const auto dry = launch("floater", 100, 100, 0, 0);
  // An odd frame, on which water would have given -1, so the result of 1 comes from the floater
  // being dry.
  game::current().frame_count = 1;
  dry->update();
  EXPECT_EQ(dry->dy(), 1);
  // "float" without gravity does nothing (the type only floats).
  const missile_data table("missile f:\n  float\n  width 4\n  height 4\n");
  EXPECT_EQ(table.types[0].flags, missile_float);
}

TEST_F(Missiles, TheLevelsEdgesDoNotStopThem) {
  use_grid();
  const auto m = launch("plain", 2, 2, -2, -2);
  for (int i = 0; i < 3; ++i) m->update();
  EXPECT_TRUE(m->alive());
  EXPECT_EQ(m->pixel_x(), -4);
  EXPECT_EQ(m->pixel_y(), -4);
}

TEST_F(Missiles, RotatingTypesTurnTheirBoxAndPictureWithTheirFlight) {
  use_grid();
  struct turn_case {
    const char* type;
    int dx, dy;
    int width, height, hot_x, hot_y, flags;
  };
  // A rotating type turns when dy is larger than dx in size, so 3,3 keeps its box. 0x100 is the
  // quarter turn and 0xc0 both mirrors together, a half turn: up gives 0x100, down 0x1c0, left
  // 0xc0. Mirroring gives 0x40 for leftward and 0x80 for upward flight. Where a type does both,
  // equal bits cancel: -3,1 has 0xc0 and 0x40, which leaves 0x80.
  for (const turn_case& c : std::vector<turn_case>{
           {"turner", 1, 3, 8, 16, 4, 8, 0x1c0},
           {"turner", 3, 3, 16, 8, 8, 4, 0},
           {"turner", -3, 1, 16, 8, 8, 4, 0xc0},
           {"turner", 0, -2, 8, 16, 4, 8, 0x100},
           {"turner_mirrored", -3, 1, 16, 8, 8, 4, 0x80},
           {"turner_mirrored", 1, -3, 8, 16, 4, 8, 0x180},
           {"turner_mirrored", -1, 3, 8, 16, 4, 8, 0x180},
           {"mirrored", -1, -1, 8, 8, 4, 4, 0xc0},
           {"mirrored", 1, -1, 8, 8, 4, 4, 0x80},
           {"mirrored", -1, 2, 8, 8, 4, 4, 0x40},
           {"plain", -1, -2, 8, 8, 4, 4, 0},
       }) {
    const Missile m(c.type, 100, 100, c.dx, c.dy, 0);
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.dx << "," << c.dy);
    EXPECT_EQ(m.width(), c.width);
    EXPECT_EQ(m.height(), c.height);
    EXPECT_EQ(m.hot_spot_x(), c.hot_x);
    EXPECT_EQ(m.hot_spot_y(), c.hot_y);
    EXPECT_EQ(m.sprite_hot_spot_x(), c.hot_x);
    EXPECT_EQ(m.draw_flags(), c.flags);
    testing::expect_one_call_answers_agree(m);
  }
  // The flags reach the tile draw: a quarter turn draws the 16 x 8 tile 8
  // wide, its corner at the position minus the turned hot spot.
  const auto down = launch("turner", 100, 100, 1, 3);
  testing::draw_recorder draws;
  down->draw_at(game::current_frame_view(0));
  ASSERT_EQ(draws.lines.size(), 1u);
  // The corner is 100 - 4 and 100 - 8. The space at the end keeps a longer number from matching,
  // and 17 is where in the line the text must start.
  EXPECT_EQ(draws.lines[0].find("at 96,92 "), 17u) << draws.lines[0];
  EXPECT_NE(draws.lines[0].find("size 8x16"), std::string::npos) << draws.lines[0];
}

TEST_F(Missiles, SpawningChecksTheWayToTheLaunchPoint) {
  use_grid({{5, 3, '#'}});  // a block from x 160, y 96 to 128
  EXPECT_TRUE(spawn_missile("plain", 140, 110, 1, 0, 0, 0, 2));
  EXPECT_TRUE(spawn_missile("plain", 140, 110, 1, 0, -3, 2, 2));
  EXPECT_FALSE(spawn_missile("plain", 140, 110, 1, 0, 20, 0, 2));  // into the block
  // The way is tried sideways first. At y 80 the box's lower edge is 84, clear of the block's top
  // at 96, but 20 pixels further down it would be inside.
  EXPECT_FALSE(spawn_missile("plain", 140, 80, 1, 0, 20, 20, 2));  // over it, then down into it
  const auto spawned = objects_of<Missile>();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0]->pixel_x(), 140);
  EXPECT_EQ(spawned[1]->pixel_x(), 137);
  EXPECT_EQ(spawned[1]->pixel_y(), 112);
  EXPECT_EQ(spawned[1]->alignment(), 2);
  EXPECT_EQ(spawned[1]->dx(), 4);
  EXPECT_THROW(spawn_missile("dart", 140, 110, 1, 0, 0, 0, 2), std::runtime_error);
  // Neither the two refusals nor the throw left a missile in the list.
  EXPECT_EQ(game::object_list().size(), 2u);
}

TEST_F(Missiles, RoundTripUnderTheTypesName) {
  const auto m = launch("turner", 100, 50, -2, 3, 7);
  const std::string stream = testing::record_of(m);
  EXPECT_NE(stream.find("turner"), std::string::npos);
  const object_ptr back = testing::read_back(stream);
  auto* read = dynamic_cast<Missile*>(back.get());
  ASSERT_NE(read, nullptr);
  // The launch already turned -2 into -8; loading must take the stored speed as it is and not
  // multiply it by four again.
  EXPECT_EQ(read->dx(), -8);
  EXPECT_EQ(read->dy(), 12);
  EXPECT_EQ(read->alignment(), 7);
  // The addresses are equal because the name is resolved in the shared table, with no copy of the
  // type made.
  EXPECT_EQ(&read->type(), &m->type());
  EXPECT_EQ(testing::record_of(back), stream);
}

// A missile record as an older version wrote it: the entity part, dx, dy,
// the type as an index (below 14) or a name, the alignment from 11 on.
std::string old_record(std::uint8_t version, const std::string& type_name, int type_index, int alignment) {
  std::string stream;
  serializer out(stream, "test");
  out.write_string("missile").write_int(80).write_int(160).write_int(-1).write_int(4).write_int(-4);
  if (version >= 14)
    out.write_string(type_name);
  else
    out.write_int(type_index);
  if (version >= 11) out.write_int(alignment);
  // The fields above already follow the old layout; the version has to match them so that the
  // reader takes the same branches.
  testing::set_stream_version(stream, version);
  return stream;
}

boost::intrusive_ptr<Missile> read_record(const std::string& stream) {
  deserializer in(stream, "test");
  std::string class_name;
  // The class name is the record's first field and deserialize starts after it, so it must be
  // consumed here.
  in.read_string(class_name);
  boost::intrusive_ptr<Missile> m(new Missile);
  m->deserialize(in);
  return m;
}

TEST_F(Missiles, OlderStreamsHoldTheIndexAndNoAlignment) {
  const int turner = missile_table().index_of("turner");
  struct version_case {
    std::uint8_t version;
    int alignment;
  };
  // The versions lie on both sides of each change. 10 stores no alignment and loads 0 although 5
  // is passed in, 13 still holds an index, and 14 holds a name.
  for (const version_case& v : {version_case{10, 0}, {11, 5}, {13, 5}, {14, 5}, {20, 5}}) {
    const auto m = read_record(old_record(v.version, "turner", turner, 5));
    EXPECT_EQ(m->type().name, "turner") << int(v.version);
    EXPECT_EQ(m->alignment(), v.alignment) << int(v.version);
    EXPECT_EQ(m->dx(), 4);
    EXPECT_EQ(m->y(), 160);
  }
  struct bad_case {
    std::uint8_t version;
    std::string name;
    int index;
    const char* error;
  };
  // An index outside the table, on either side, fails with the same message as an unknown name,
  // with the number in the name's place.
  for (const bad_case& b : {bad_case{13, "", 99, "Illegal missile name: '99'"},
                            {12, "", -1, "Illegal missile name: '-1'"},
                            {14, "dart", 0, "Illegal missile name: 'dart'"}}) {
    try {
      read_record(old_record(b.version, b.name, b.index, 0));
      ADD_FAILURE() << "no error for " << b.error;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), b.error);
    }
  }
}

}  // namespace
}  // namespace corvane::vantrel
