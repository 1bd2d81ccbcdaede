/*
 * Each test puts a creature into a chosen state by writing the plain fields of test_creature,
 * calls apply_effect, gib or update, and then reads the creature's timers, its death count and
 * what the actors' double recorded. Creatures are not added to the object list themselves, so its
 * size counts just the drops, bubbles and targets a test brings in. Frame-dependent effects follow
 * game::current().frame_count, which update does not advance for the tests; they set it before
 * each call. The later tests write a creature to a stream, read it back as older versions, and
 * reach its radiance through script attributes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "creature_fixture.hpp"
#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/serializer.hpp"
#include "probe_fixture.hpp"
#include "recording_sound.hpp"

namespace corvane::vantrel {
namespace {

using testing::actors_double;
using testing::clear_tile;
using testing::layer_of;
using testing::make_creature;
using testing::opaque_tile;
using testing::test_creature;

// The stream tests below expect this name, preceded by its length, at the head of each record.
const savegame_class<test_creature> test_creature_registration("test_creature");

class Creature : public testing::CreatureTest {};

// Keeps the order of creation and any duplicates, so one comparison checks both how many pieces
// came out and which types they were.
std::vector<std::string> particle_types() {
  std::vector<std::string> types;
  for (const auto& p : actors_double().particles) types.push_back(p.type);
  return types;
}

// 10 points give 10 * 4 = 40 ticks. The second effect's 2 points give 8, and that shorter time
// wins over the 40 still left: the timer is replaced, neither added to nor kept at the larger
// value.
TEST_F(Creature, ATintLastsFourTicksPerPointAndTheNextReplacesIt) {
  const auto c = make_creature(100, 100);
  c->apply_effect(damage_fire, 10);
  EXPECT_EQ(c->status_timer(), 40);
  EXPECT_EQ(c->status_kind(), damage_fire);
  c->apply_effect(damage_cold, 2);
  EXPECT_EQ(c->status_timer(), 8);
  EXPECT_EQ(c->status_kind(), damage_cold);
}

TEST_F(Creature, PhysicalHitsBleedEightDropsAndLeaveTheStatusAlone) {
  const auto c = make_creature(100, 50);
  c->apply_effect(damage_fire, 10);
  // The three amounts expect the same eight drops, so neither a hit of 0 nor a huge one changes
  // the bleeding. Clearing the double first lets each pass compare its own drops alone.
  for (int amount : {0, 7, 1000}) {
    actors_double().particles.clear();
    c->apply_effect(damage_physical, amount);
    // The order matters, as the vectors are compared whole: the four straight directions first,
    // then the diagonals. 24 on both axes is a speed of about 34, close to the 32 of the straight
    // ones.
    const std::vector<std::pair<int, int>> expected{{-32, 0},   {32, 0},   {0, 32},   {0, -32},
                                                    {-24, -24}, {24, -24}, {-24, 24}, {24, 24}};
    std::vector<std::pair<int, int>> velocities;
    for (const auto& p : actors_double().particles) {
      EXPECT_EQ(p.type, "blood");
      EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(100, 50));
      EXPECT_EQ(p.attached, nullptr);
      velocities.push_back({p.dx, p.dy});
    }
    EXPECT_EQ(velocities, expected) << amount;
  }
  // Three passes of eight drops. Clearing the double's record does not take the drops out of the
  // world's object list, so they add up here.
  EXPECT_EQ(game::object_list().size(), 24u);
  EXPECT_EQ(c->status_timer(), 40);
  EXPECT_EQ(c->status_kind(), damage_fire);
}

TEST_F(Creature, DrowningMakesOneBubbleAtThePosition) {
  const auto c = make_creature(70, 90);
  c->apply_effect(damage_drowning, 5);
  ASSERT_EQ(actors_double().bubbles.size(), 1u);
  const auto& bubble = static_cast<const entity&>(*actors_double().bubbles[0]);
  EXPECT_EQ(bubble.pixel_x(), 70);
  EXPECT_EQ(bubble.pixel_y(), 90);
  // The bubble alone; the creature was never added.
  EXPECT_EQ(game::object_list().size(), 1u);
  EXPECT_TRUE(actors_double().particles.empty());
  EXPECT_EQ(c->status_timer(), 0);
}

struct delayed_death {
  unsigned kind;
  std::vector<std::string> pieces;  // of a fully opaque 32 x 32 sprite: four 16-pixel cells
};

class CreatureDelayedDeath : public testing::CreatureTest, public ::testing::WithParamInterface<delayed_death> {};

// gib only starts the countdown here. Updates 1 to 31 leave the creature alive and whole, and the
// 32nd does everything at once: the pieces, on_death and the end of the creature.
TEST_P(CreatureDelayedDeath, WaitsThirtyTwoTicksThenDiesOnceIntoItsPieces) {
  const auto c = make_creature(200, 200, {layer_of("creature32", opaque_tile)});
  // is_dead() just returns this field and gib does not set it, so the test must do so before the
  // updates.
  c->dead = true;
  c->gib(GetParam().kind);
  EXPECT_EQ(c->status_timer(), 32);
  EXPECT_EQ(c->status_kind(), static_cast<int>(GetParam().kind));
  for (int tick = 1; tick < 32; ++tick) {
    c->update();
    ASSERT_TRUE(c->alive()) << tick;
  }
  EXPECT_EQ(c->deaths, 0);
  EXPECT_TRUE(actors_double().particles.empty());
  c->update();
  EXPECT_FALSE(c->alive());
  EXPECT_EQ(c->deaths, 1);
  EXPECT_EQ(particle_types(), GetParam().pieces);
  // 40 more updates are longer than a whole second countdown of 32, so a timer that started again
  // would show up as another death.
  for (int tick = 0; tick < 40; ++tick) c->update();
  EXPECT_EQ(c->deaths, 1);
}

// An opaque 32 x 32 sprite splits into 2 x 2 cells of 16 pixels, each giving one piece.
std::vector<std::string> four(const std::string& type) { return {type, type, type, type}; }

INSTANTIATE_TEST_SUITE_P(Kinds, CreatureDelayedDeath,
                         ::testing::Values(delayed_death{damage_cold, four("frozen_shard")},
                                           delayed_death{damage_light, four("white_gib")},
                                           delayed_death{damage_acid, four("acid_gib")},
                                           delayed_death{damage_fire, four("ash")},
                                           delayed_death{damage_dark, four("black_gib")},
                                           delayed_death{damage_gas, four("acid_gib")}));

TEST_F(Creature, ThePiecesOfADelayedDeathFlyByTheKindsFactor) {
  // Factor 0 (fire): only the random spread, -16 to 15.
  // Factor 1 (light): the offset from the position plus the spread.
  for (const auto& [kind, factor] : std::vector<std::pair<unsigned, int>>{{damage_fire, 0}, {damage_light, 1}}) {
    actors_double().particles.clear();
    // A new creature for each kind, since the one before has died by the end of its pass.
    const auto c = make_creature(200, 200, {layer_of("creature32", opaque_tile)});
    c->dead = true;
    c->gib(kind);
    for (int tick = 0; tick < 32; ++tick) c->update();
    ASSERT_EQ(actors_double().particles.size(), 4u);
    for (const auto& p : actors_double().particles) {
      // Takes the part due to the position back out, leaving the random share. With factor 1, a
      // piece at x 190 moving by -14 has a spread of -14 - (190 - 200) = -4. Checking the range
      // instead of exact values keeps the test free of any seed.
      const int spread_x = p.dx - factor * (p.x - 200), spread_y = p.dy - factor * (p.y - 200);
      EXPECT_GE(spread_x, -16);
      EXPECT_LT(spread_x, 16);
      EXPECT_GE(spread_y, -16);
      EXPECT_LT(spread_y, 16);
      EXPECT_EQ(p.attached, object_ptr(c)) << kind;
    }
  }
}

struct immediate_death {
  unsigned kind;
  bool green;
  std::string piece;
};

class CreatureImmediateDeath : public testing::CreatureTest, public ::testing::WithParamInterface<immediate_death> {};

// Unlike the delayed kinds, these need neither the dead field nor an update: when gib returns, the
// pieces exist, on_death has run and no timer was started.
TEST_P(CreatureImmediateDeath, SplitsAtOnceThenDies) {
  const auto c = make_creature(200, 200, {layer_of("creature32", opaque_tile)});
  c->green = GetParam().green;
  c->gib(GetParam().kind);
  EXPECT_FALSE(c->alive());
  EXPECT_EQ(c->deaths, 1);
  EXPECT_EQ(c->status_timer(), 0);
  EXPECT_EQ(particle_types(), four(GetParam().piece));
  // Factor 2.
  for (const auto& p : actors_double().particles) {
    // A piece at x 208 has 2 * 8 = 16 from its position, so its dx may lie from 0 to 31.
    EXPECT_GE(p.dx - 2 * (p.x - 200), -16);
    EXPECT_LT(p.dx - 2 * (p.x - 200), 16);
  }
}

// Green blood turns "gib" into "acid_gib" whatever the kind. As an unsigned number -1 is the
// largest there is, so it takes the same path as 9 and 40.
INSTANTIATE_TEST_SUITE_P(Kinds, CreatureImmediateDeath,
                         ::testing::Values(immediate_death{damage_electrical, false, "gib"},
                                           immediate_death{damage_physical, false, "gib"},
                                           immediate_death{damage_drowning, true, "acid_gib"},
                                           // The -1 of an unknown damage name, and any kind past 8.
                                           immediate_death{static_cast<unsigned>(-1), false, "gib"},
                                           immediate_death{9, true, "acid_gib"},
                                           immediate_death{40, false, "gib"}));

// Death must not depend on there being any opaque cell to split.
TEST_F(Creature, AnInvisibleSpriteGivesNoPiecesButStillDies) {
  const auto c = make_creature(200, 200, {layer_of("creature32", clear_tile)});
  c->gib(damage_physical);
  EXPECT_TRUE(actors_double().particles.empty());
  EXPECT_FALSE(c->alive());
  EXPECT_EQ(c->deaths, 1);
}

TEST_F(Creature, AnUnknownParticleTypePassesOut) {
  const auto c = make_creature(200, 200, {layer_of("creature32", opaque_tile)});
  // The double is shared with other tests, so the type is put back below. EXPECT_THROW does not
  // leave the test when it fails, which makes sure that line is reached.
  actors_double().particle_types.erase("gib");
  EXPECT_THROW(c->gib(damage_physical), std::runtime_error);
  actors_double().particle_types.insert("gib");
}

TEST_F(Creature, ALargeFrozenCreatureShattersAudibly) {
  testing::recording_sound sound;
  sound.put_effect("window");
  ASSERT_NE(sound.output, nullptr);
  game::set_view(0, 0);
  for (const auto& [size, heard] : std::vector<std::pair<int, bool>>{{64, true}, {32, false}}) {
    sound.output->streams.clear();
    const auto c = make_creature(320, 240, {layer_of("creature32", opaque_tile)});
    // Only the box grows; the sprite stays 32 x 32. The sound therefore depends on the creature's
    // size, not on the number of pieces.
    c->w = c->h = size;
    c->dead = true;
    c->gib(damage_cold);
    for (int tick = 0; tick < 32; ++tick) c->update();
    EXPECT_FALSE(c->alive());
    ASSERT_EQ(sound.output->streams.size(), heard ? 1u : 0u) << size;
    // 320 pixels from each ear.
    if (heard) {
      EXPECT_EQ(sound.output->streams[0]->volumes(), std::make_pair(163, 163));
    }
  }
}

class CreatureAura : public testing::CreatureTest {};

// Frames 0 to 11 hold two multiples of eight, 0 and 8. The radiance is 10 at frame 0 and 2 at
// frame 8, so both burn. It reaches 0 after the tenth update, and the last two must not take it
// below that.
TEST_F(CreatureAura, BurnsOtherSidesEveryEighthFrameAndFadesByOnePerTick) {
  const auto c = make_creature(100, 100);
  c->side = 1;
  c->set_radiance(10);
  boost::intrusive_ptr<testing::damage_target> enemy(new testing::damage_target(110, 100, 2));
  boost::intrusive_ptr<testing::damage_target> neutral(new testing::damage_target(90, 100, 0));
  boost::intrusive_ptr<testing::damage_target> friendly(new testing::damage_target(100, 110, 1));
  boost::intrusive_ptr<testing::damage_target> far(new testing::damage_target(300, 100, 2));
  for (const auto& t : {enemy, neutral, friendly, far}) game::add_object(t);
  for (int frame = 0; frame < 12; ++frame) {
    game::current().frame_count = frame;
    c->update();
  }
  // Pairs of amount and damage type, one for each burning frame.
  const std::vector<std::pair<int, int>> twice{{2, 6}, {2, 6}};
  EXPECT_EQ(enemy->damage, twice);
  EXPECT_EQ(neutral->damage, twice);
  EXPECT_TRUE(friendly->damage.empty());
  EXPECT_TRUE(far->damage.empty());
  EXPECT_EQ(c->radiance(), 0);
  EXPECT_TRUE(c->damage.empty());
}

// Sharing a side protects only when that side is not 0. The fixture left the frame count at 0, a
// burning frame, so a single update with the smallest radiance is enough.
TEST_F(CreatureAura, AtAlignmentZeroBurnsEveryone) {
  const auto c = make_creature(100, 100);
  c->set_radiance(1);
  boost::intrusive_ptr<testing::damage_target> same(new testing::damage_target(110, 100, 0));
  game::add_object(same);
  c->update();
  EXPECT_EQ(same->damage, (std::vector<std::pair<int, int>>{{2, 6}}));
}

class CreatureFloor : public testing::ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    testing::mount_creature_tiles();
  }
};

TEST_F(CreatureFloor, BurningGroundUnderTheBottomRowHurtsEveryEighthFrame) {
  // Cell (1, 1) burns; a 32 x 32 box at pixel (48, 32) has its bottom row
  // at pixel 47, in row 1.
  use_map(grid(3, 3, {{1, 1, 'f'}}));
  const auto c = make_creature(48, 32);
  // Frames 0 to 16 include 0, 8 and 16, hence three hits.
  for (int frame = 0; frame < 17; ++frame) {
    game::current().frame_count = frame;
    c->update();
  }
  const std::vector<std::pair<int, int>> three{{4, 6}, {4, 6}, {4, 6}};
  EXPECT_EQ(c->damage, three);

  // Standing 16 pixels higher, the bottom row is 31, in the cool row 0.
  const auto above = make_creature(48, 16);
  game::current().frame_count = 0;
  above->update();
  EXPECT_TRUE(above->damage.empty());

  // A dead creature with its timer running does nothing else.
  const auto dying = make_creature(48, 32);
  dying->dead = true;
  // 3 points make a timer of 12, which the single update below takes to 11.
  dying->apply_effect(damage_cold, 3);
  dying->set_radiance(5);
  boost::intrusive_ptr<testing::damage_target> near(new testing::damage_target(50, 32, 2));
  game::add_object(near);
  // A frame on which the burning ground would hurt a living creature in this place, so the empty
  // damage list shows that a dying one skips that step.
  game::current().frame_count = 8;
  dying->update();
  EXPECT_TRUE(dying->damage.empty());
  EXPECT_EQ(near->damage.size(), 1u);  // the aura still burns
  EXPECT_EQ(dying->status_timer(), 11);
  EXPECT_EQ(dying->radiance(), 4);
  EXPECT_TRUE(dying->alive());
}

TEST_F(Creature, WritesTheEntityThenStatusKindTimerAndRadiance) {
  const auto c = make_creature(10, 20);
  c->apply_effect(damage_acid, 5);
  c->set_radiance(70);
  std::string stream;
  {
    serializer out(stream, "test");
    // The serializer has already written its own header, so the comparison starts behind it.
    const std::size_t header = stream.size();
    c->serialize(out);
    // Numbers are stored in groups of seven bits, lowest first, with the top bit set while more
    // follow. The last group's bit 6 is the sign: 70 is 0x46, which has that bit set, so it needs
    // a second group of 0 to stay positive (C6 00). The same holds for 80 (D0 00), while -1 fits
    // in the single byte 7F. Positions are in eighths of a pixel, so 10 becomes 80.
    const std::string name = "test_creature";
    // x 80, y 160, flag id -1, kind 5, timer 20, radiance 70 (two groups).
    EXPECT_EQ(stream.substr(header),
              std::string(1, char(name.size())) + name + std::string("\xD0\x00\xA0\x01\x7F\x05\x14\xC6\x00", 9));
  }
}

struct version_case {
  std::uint8_t version;
  int kind, timer, radiance;
};

class CreatureStreamVersion : public testing::CreatureTest, public ::testing::WithParamInterface<version_case> {};

// The same record read as an older stream: the fields that version lacks
// are not read (so what follows is left alone) and stay 0.
TEST_P(CreatureStreamVersion, ReadsOnlyTheFieldsTheVersionHolds) {
  const auto c = make_creature(10, 20);
  c->apply_effect(damage_acid, 5);
  c->set_radiance(70);
  std::string stream;
  {
    serializer out(stream, "test");
    c->serialize(out);
  }
  const version_case& v = GetParam();
  // Only the version changes; the record behind it keeps all its fields. It must be changed before
  // the deserializer is made, which reads the header on construction.
  stream[stream_magic_size + 3] = static_cast<char>(v.version);
  deserializer in(stream, "test");
  std::string class_name;
  // serialize writes the class name first but deserialize does not read it, so it has to be taken
  // off the stream here.
  in.read_string(class_name);
  test_creature back;
  back.deserialize(in);
  EXPECT_EQ(back.x(), 80);
  EXPECT_EQ(back.status_kind(), v.kind);
  EXPECT_EQ(back.status_timer(), v.timer);
  EXPECT_EQ(back.radiance(), v.radiance);
}

// Kind and timer arrive with version 6 and radiance with version 12. The pairs 5 and 6, 11 and 12
// stand on either side of those steps.
INSTANTIATE_TEST_SUITE_P(Versions, CreatureStreamVersion,
                         ::testing::Values(version_case{0, 0, 0, 0}, version_case{5, 0, 0, 0},
                                           version_case{6, 5, 20, 0}, version_case{11, 5, 20, 0},
                                           version_case{12, 5, 20, 70}, version_case{20, 5, 20, 70}));

TEST_F(Creature, RadianceIsAScriptAttributeTakingIntegersOnly) {
  const auto c = make_creature(10, 20);
  c->set_attribute(qstring("radiance"), value(12));
  EXPECT_EQ(c->radiance(), 12);
  EXPECT_EQ(c->call_method(qstring("radiance"), {}), value(12));
  try {
    c->set_attribute(qstring("radiance"), value(object_ptr(new list_object)));
    ADD_FAILURE() << "no error";
  } catch (const scripting_error& e) {
    EXPECT_STREQ(e.what(), "object not convertible to int");
  }
  // The refused value left the old one in place.
  EXPECT_EQ(c->radiance(), 12);
  // Other names are the entity's.
  EXPECT_EQ(c->call_method(qstring("x"), {}), value(10));
  // Scripts count in pixels: x above reads as 10, not as the 80 eighths held inside.
  c->set_attribute(qstring("y"), value(7));
  EXPECT_EQ(c->pixel_y(), 7);
}

}  // namespace
}  // namespace corvane::vantrel
