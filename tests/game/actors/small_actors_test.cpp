/*
 * Drives single actors by hand, calling update or draw_at directly, and checks how long they live,
 * whom they hurt, what they draw and what their saved records hold. The fixture lays out a small
 * tile grid, with or without water, and drawing is captured as lines of text, so positions and
 * colours are compared as strings. Expected numbers follow from an actor's position, its hot spot
 * and the water line at y 160.
 */
#include <gtest/gtest.h>

#include "actor_fixture.hpp"
#include "game/actors/beam.hpp"
#include "game/actors/bubble.hpp"
#include "game/actors/cloud.hpp"
#include "game/actors/door_object.hpp"
#include "game/actors/fire_attack.hpp"
#include "game/actors/missile.hpp"
#include "game/actors/particle.hpp"
#include "game/world/actor_drawing.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/creature.hpp"

namespace corvane::vantrel {
namespace {

using damage_list = std::vector<std::pair<int, int>>;
using strings = std::vector<std::string>;

class SmallActors : public testing::ActorTest {
 protected:
  // Water from row 5 (y 160) down, with the extra cells given.
  void use_pool(const std::vector<std::tuple<int, int, char>>& cells = {}) {
    std::vector<std::string> rows = testing::probe_grid(20, 15, cells);
    // Only open cells turn to water, so a block given in cells stays solid even below the surface.
    // Rows are 32 pixels high, which puts the surface at 5 * 32 = 160.
    for (int r = 5; r < 15; ++r)
      for (char& c : rows[r])
        if (c == '.') c = 'w';
    use_rows(rows);
  }

  static strings drawn(entity& e) {
    testing::draw_recorder draws;
    e.draw_at(game::current_frame_view(0));
    return draws.lines;
  }
};

TEST_F(SmallActors, BubblesRiseAPixelATickUntilTheyLeaveTheWater) {
  use_pool({{3, 7, '#'}});  // a block from y 224 to 256 under water
  const object_ptr made = actors().make_bubble(100, 180);
  auto* bubble = dynamic_cast<Bubble*>(made.get());
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->width(), 8);
  EXPECT_EQ(bubble->hot_spot_x(), 4);
  EXPECT_EQ(bubble->z_order(), 24);
  EXPECT_EQ(bubble->flag_id(), -1);
  int ticks = 0;
  // The cap ends the loop if the bubble never dies, and the tick count below then fails.
  while (bubble->alive() && ticks < 100) {
    bubble->update();
    ++ticks;
  }
  // From 180 up to 159, the first row above the water.
  EXPECT_EQ(ticks, 21);
  EXPECT_EQ(bubble->pixel_y(), 159);

  Bubble under_ceiling(110, 260);  // box top at 256, against the block
  // The block covers x 96 to 128 and ends at y 256, so the next pixel up is solid: the bubble dies
  // without moving.
  under_ceiling.update();
  EXPECT_FALSE(under_ceiling.alive());
  EXPECT_EQ(under_ceiling.pixel_y(), 260);
}

TEST_F(SmallActors, BubblesDrawTheirTileUnderwater) {
  use_pool();
  Bubble bubble(100, 200);
  const strings lines = drawn(bubble);
  ASSERT_EQ(lines.size(), 1u);
  // The tile is drawn from the corner of the box, 4 pixels up and left of the position (100, 200).
  EXPECT_NE(lines[0].find(" at 96,196 src 0,0 size 8x8"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" add #00004040"), std::string::npos) << lines[0];  // the underwater look
}

TEST_F(SmallActors, CloudsHurtWhatStandsInsideThemOnTheirTicks) {
  use_grid();
  struct cloud_case {
    int size;
    std::vector<int> hurt_ticks;
    int gone;
  };
  // Both cases fit a hit on every eighth tick from 32 until 32 ticks before the end: 64 - 32 = 32
  // leaves one hit, and 128 - 32 = 96 gives nine.
  for (const cloud_case& c : {cloud_case{0, {32}, 64}, cloud_case{2, {32, 40, 48, 56, 64, 72, 80, 88, 96}, 128}}) {
    // Removes the cloud and targets of the previous case, so that exactly one cloud is found
    // below.
    game::clear_objects();
    create_cloud(200, 200, c.size);
    const auto clouds = objects_of<cloud>();
    ASSERT_EQ(clouds.size(), 1u);
    cloud& gas = *clouds[0];
    EXPECT_EQ(gas.width(), (c.size + 4) * 16);
    EXPECT_EQ(gas.height(), 64);
    EXPECT_FALSE(gas.is_queryable());
    // Inside; overlapping with the position outside the box.
    const auto inside = testing::add_target(200 + 8 * c.size + 31, 231, 1);
    // Size 0 has its left edge at 200 - 32 = 168, which puts this target at 166, two pixels
    // outside. The other target stands at 231, the last pixel before the right edge at 232.
    const auto outside = testing::add_target(200 - 32 - 8 * c.size - 2, 200, 1);
    std::vector<int> hurt;
    int tick = 0;
    while (gas.alive() && tick < 300) {
      ++tick;
      // The target keeps a list of the damage it took, so a longer list after update marks a tick
      // that hurt.
      const std::size_t before = inside->damage.size();
      gas.update();
      if (inside->damage.size() != before) hurt.push_back(tick);
    }
    EXPECT_EQ(hurt, c.hurt_ticks) << c.size;
    EXPECT_EQ(tick, c.gone) << c.size;
    EXPECT_EQ(inside->damage, damage_list(c.hurt_ticks.size(), {2, damage_gas}));
    EXPECT_TRUE(outside->damage.empty());
  }
}

TEST_F(SmallActors, CloudsFillTheirBoxDarkerUnderTheWaterLine) {
  use_pool();
  cloud dry(100, 100, 0);
  EXPECT_EQ(drawn(dry), strings{"fill #0000ff80 at 68,68 size 64x64"});
  cloud wet(100, 150, 1);  // y 118 to 182, water from 160
  // The game's own function supplies the darker colour, so the test fixes only where the fill is
  // split: 160 - 118 = 42 rows above the water and 182 - 160 = 22 below.
  char under[16];
  std::snprintf(under, sizeof under, "%08x", game::underwater_color(0xff80));
  EXPECT_EQ(drawn(wet), (strings{"fill #0000ff80 at 60,118 size 80x42",
                                 std::string("fill #") + under + " at 60,160 size 80x22"}));
}

TEST_F(SmallActors, DoorsHideWhileTheirCountdownRuns) {
  use_grid();
  const object_ptr made = create_door(100, 100, -1, 2, false, "one", 7, "two");
  EXPECT_TRUE(game::object_list().empty());  // the caller adds it
  auto* d = dynamic_cast<door*>(made.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->appearance.tileset, "door");
  EXPECT_EQ(d->appearance.index, 2);
  EXPECT_EQ(d->width(), 32);
  EXPECT_EQ(d->height(), 64);
  EXPECT_EQ(d->hot_spot_y(), 32);
  EXPECT_EQ(d->z_order(), 0);
  EXPECT_FALSE(d->interact());
  EXPECT_EQ(d->countdown, 0);
  const strings shown = drawn(*d);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(" at 84,68 src 0,0 size 32x64"), std::string::npos) << shown[0];
  // Two updates pass before the door shows again: it is hidden at 2 and at 1 and drawn at 0. A
  // further update leaves the countdown at 0.
  d->countdown = 2;
  EXPECT_TRUE(drawn(*d).empty());
  d->update();
  EXPECT_TRUE(drawn(*d).empty());
  d->update();
  EXPECT_EQ(d->countdown, 0);
  EXPECT_EQ(drawn(*d), shown);
  d->update();
  EXPECT_EQ(d->countdown, 0);
  d->always_drawn = true;
  d->countdown = 5;
  EXPECT_EQ(drawn(*d), shown);
}

// Writes each object, reads it back and writes the copy again. Equal bytes stand in for a
// comparison of every field, so the samples carry unusual values that a reader could not supply as
// defaults.
TEST_F(SmallActors, EverySavegameClassWritesBackWhatItRead) {
  use_grid();
  std::vector<object_ptr> objects;
  objects.push_back(new Missile("turner", 10, 20, 3, -1, 2));
  objects.push_back(actors().create_particle("gib", 10, 20, 3, -1, nullptr));
  objects.push_back(actors().create_particle("gib", 10, 20, 3, -1, object_ptr(new Bubble(4, 5))));
  objects.push_back(actors().make_bubble(30, 40));
  auto* beam = new Beam(50, 60, Beam::fire, 6);
  beam->age = 9;
  beam->length = 70;
  objects.push_back(beam);
  auto* column = new FireAttack(70, 80, 6);
  column->flame_height = 45;
  column->growth = -3;
  column->age = 30;
  objects.push_back(column);
  auto* gas = new cloud(90, 100, 3);
  gas->age = 17;
  objects.push_back(gas);
  const object_ptr d = create_door(110, 120, 5, 3, true, "a text", -9, "another");
  static_cast<door&>(*d).countdown = 11;
  objects.push_back(d);
  // Runs parallel to objects, so a new sample needs its name at the same place.
  const strings names{"missile", "particle", "particle", "bubble", "beam", "fire_attack", "cloud", "door"};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const std::string stream = testing::record_of(objects[i]);
    EXPECT_NE(stream.find(names[i]), std::string::npos);
    const object_ptr back = testing::read_back(stream);
    ASSERT_TRUE(back);
    EXPECT_EQ(typeid(*back), typeid(*objects[i]));
    EXPECT_EQ(testing::record_of(back), stream);
  }
}

// A length no beam reaches in its life would make drawing it endless.
TEST_F(SmallActors, ABeamsSavedLengthIsBounded) {
  for (const auto& [saved, read] : {std::pair{2000000000, Beam::max_length}, {-5, 0}, {300, 300}}) {
    const boost::intrusive_ptr<Beam> beam(new Beam(50, 60, Beam::light, 2));
    // Set directly on the member, so values that no beam reaches in play get into the record:
    // 2000000000 comes back as Beam::max_length and -5 as 0, while 300 is kept.
    beam->length = saved;
    const object_ptr back = testing::read_back(testing::record_of(beam));
    EXPECT_EQ(static_cast<Beam&>(*back).length, read) << saved;
  }
}

}  // namespace
}  // namespace corvane::vantrel
