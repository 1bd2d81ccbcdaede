/*
 * Checks how a frost shard's strength and direction become its speed and life, how it slows, fades
 * and shatters, whom it hurts and how it is saved. Shards come either from create_frost_particle,
 * which adds a random spread and enters them in the object list, or straight from the constructor
 * where a test wants exact values. The spread is drawn from the game's generator, so a test seeds
 * it, reads the numbers ahead and seeds it again before firing. Each direct call of update()
 * stands for one tick.
 */
#include "game/actors/frost_particle.hpp"

#include <gtest/gtest.h>

#include "actor_fixture.hpp"
#include "game/world/creature.hpp"
#include "game/world/direction.hpp"

namespace corvane::vantrel {
namespace {

using damage_list = std::vector<std::pair<int, int>>;
using testing::add_target;

class Frost : public testing::ActorTest {
 protected:
  // Gives the one shard in the world. It returns null when there is none, so callers assert the
  // result before they go on, and loops must clear the objects between shots.
  boost::intrusive_ptr<frost_particle> only_shard() {
    const auto shards = objects_of<frost_particle>();
    EXPECT_EQ(shards.size(), 1u);
    return shards.empty() ? nullptr : shards[0];
  }
  // The next n numbers of the game's generator after seed, modulo m.
  static std::vector<int> draws_after(unsigned seed, unsigned m, int n) {
    // Seeding before and after leaves the generator where it began, so a shard created next draws
    // these same numbers. That holds only while the creation uses the same modulus and order of
    // draws.
    game::seams::reseed_random(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<int>(game::random(m)));
    game::seams::reseed_random(seed);
    return out;
  }
};

TEST_F(Frost, FiredRightSlowsByAThirtySecondEachTickAndShattersAtTheFirstWall) {
  std::vector<std::tuple<int, int, char>> wall;
  for (int row = 0; row < 15; ++row) wall.push_back({5, row, '#'});  // x 160 to 192
  use_grid(wall);
  // Strength 4 gives a speed of 4 * 256, a life of 4 * 8 ticks and a sideways spread of
  // random(512) - 256.
  const std::vector<int> spread = draws_after(7, 512, 1);
  create_frost_particle(100, 200, 2, 4, false, 0);
  const auto shard = only_shard();
  ASSERT_TRUE(shard);
  EXPECT_EQ(shard->dx, 1024);  // 4 pixels a tick
  EXPECT_EQ(shard->dy, spread[0] - 256);
  EXPECT_EQ(shard->life, 32);
  EXPECT_EQ(shard->width(), 8);
  EXPECT_EQ(shard->z_order(), 20);
  EXPECT_EQ(shard->flag_id(), -1);
  EXPECT_FALSE(shard->is_queryable());
  // Without the random part the flight is along x alone.
  shard->dy = 0;
  int dx = 1024, x = shard->x();
  int tick = 0;
  while (++tick < 32) {
    shard->update();
    // The speed is cut before the move, and both divisions drop the remainder: 1024 becomes 992,
    // which moves 31 eighths of a pixel, then 961, which moves 30.
    dx = dx * 31 / 32;
    x += dx / 32;
    ASSERT_EQ(shard->dx, dx) << tick;
    // After 19 ticks the right side is at 1272 of the wall's 1280 eighths. The twentieth step, 535
    // / 32 = 16, would pass it, so this free-flight reckoning ends there.
    if (x + 32 > 160 * 8) break;
    ASSERT_EQ(shard->x(), x) << tick;
  }
  // Its box's right side stops at the wall, then the next move goes nowhere.
  EXPECT_EQ(tick, 20);
  EXPECT_EQ(shard->right(), 160);
  EXPECT_TRUE(shard->alive());
  // Twelve ticks of life are left at this point, so it is the blocked move that ends the shard and
  // not its age.
  shard->update();
  EXPECT_FALSE(shard->alive());
}

TEST_F(Frost, FlyAlongTheirDirectionWithARandomSpread) {
  use_grid();
  for (int d = 0; d < 8; ++d) {
    game::clear_objects();
    const int ddx = direction::dx[d], ddy = direction::dy[d];
    const bool diagonal = ddx != 0 && ddy != 0;
    // Strength 3: e = 192; the spread of a straight shot is random(384) - e.
    const std::vector<int> r = draws_after(100 + d, diagonal ? 192 : 384, 2);
    create_frost_particle(320, 240, d, 3, false, 0);
    const auto shard = only_shard();
    ASSERT_TRUE(shard);
    SCOPED_TRACE(d);
    if (diagonal) {
      EXPECT_EQ(shard->dx, ddx * (192 + r[0]));
      EXPECT_EQ(shard->dy, ddy * (192 + r[1]));
    } else {
      EXPECT_EQ(shard->dx, ddx == 0 ? r[0] - 192 : ddx * 768);
      EXPECT_EQ(shard->dy, ddy == 0 ? r[0] - 192 : ddy * 768);
    }
    for (int i = 0; i < 10; ++i) shard->update();
    if (diagonal) {
      EXPECT_GT((shard->pixel_x() - 320) * ddx, 0);
      EXPECT_GT((shard->pixel_y() - 240) * ddy, 0);
    } else {
      // A straight shot starts at 3 pixels a tick and, slowing, covers about 24 in ten ticks.
      EXPECT_GT((ddx ? (shard->pixel_x() - 320) * ddx : (shard->pixel_y() - 240) * ddy), 20);
    }
  }
}

TEST_F(Frost, StrengthIsTakenIntoOneToEight) {
  use_grid();
  // 0 and -5 count as 1, and 20 counts as 8. Life is 8 and speed 256 for each point of strength.
  for (const auto& [strength, life, speed] : {std::tuple{0, 8, 256}, {-5, 8, 256}, {8, 64, 2048}, {20, 64, 2048}}) {
    game::clear_objects();
    create_frost_particle(320, 240, 6, strength, false, 0);
    EXPECT_EQ(only_shard()->life, life) << strength;
    EXPECT_EQ(only_shard()->dx, -speed) << strength;
  }
}

TEST_F(Frost, ArmedShardsHurtTheFirstThingColdCanHurtAndShatter) {
  use_grid();
  struct hit_case {
    bool armed;
    int alignment;
    damage_list own_side, other_side;
    bool survives;
  };
  // With alignment 1 the target of alignment 1 is spared and the next one hit. With alignment 0
  // the first target that cold can hurt is hit, and the one after it goes free because the shard
  // is spent.
  const damage_list chill{{2, damage_cold}};
  for (const hit_case& c : {hit_case{true, 1, {}, chill, false}, hit_case{true, 0, chill, {}, false},
                            hit_case{false, 1, {}, {}, true}, hit_case{false, 0, {}, {}, true}}) {
    game::clear_objects();
    // All overlap the shard's first place; the immune one comes first in
    // the list.
    const auto immune = add_target(300, 240, 0, false);
    const auto own = add_target(302, 240, 1);
    const auto other = add_target(304, 240, 2);
    // It stands still with 20 ticks to live, so within one update only a hit can end it.
    boost::intrusive_ptr<frost_particle> shard(new frost_particle(300, 240, 0, 0, 20, c.armed, c.alignment));
    game::add_object(shard);
    shard->update();
    SCOPED_TRACE(c.armed * 10 + c.alignment);
    EXPECT_TRUE(immune->damage.empty());
    EXPECT_EQ(own->damage, c.own_side);
    EXPECT_EQ(other->damage, c.other_side);
    EXPECT_EQ(shard->alive(), c.survives);
  }
}

TEST_F(Frost, FadeOverTheirLastThirtyOneTicks) {
  use_grid();
  // Alpha is eight times the life, held between 0 and 255: 31 gives 248, while 32 would give 256.
  // The last case, times eight, would not fit a 32-bit int and must still come out opaque.
  for (const auto& [life, alpha] : {std::pair{64, 255}, {32, 255}, {31, 248}, {10, 80}, {1, 8}, {0, 0}, {-3, 0},
                                    {1 << 30, 255}}) {
    frost_particle shard(100, 100, 0, 0, life, false, 0);
    EXPECT_EQ(shard.alpha(), alpha) << life;
  }
  frost_particle shard(100, 100, 0, 0, 20, false, 0);
  char colour[16];
  std::snprintf(colour, sizeof colour, "#%08x", testing::frost_colour);
  testing::draw_recorder draws;
  shard.draw_at(game::current_frame_view(0));
  EXPECT_EQ(draws.lines, std::vector<std::string>{std::string("bitmap ") + colour +
                                                  " at 96,96 src 0,0 size 8x8 alpha 160"});
  // Life goes first: the tick that finds one left is the last.
  for (int i = 0; i < 19; ++i) shard.update();
  EXPECT_EQ(shard.life, 1);
  EXPECT_TRUE(shard.alive());
  shard.update();
  EXPECT_FALSE(shard.alive());
}

TEST_F(Frost, SavesItsFieldsAndReadsNoAlignmentBeforeVersionEleven) {
  // The alignment is 5 because 0 is what an older stream yields, and the two must differ.
  const object_ptr shard(new frost_particle(30, 40, -700, 350, 17, true, 5));
  std::string stream = testing::record_of(shard);
  const object_ptr back = testing::read_back(stream);
  const auto& read = dynamic_cast<const frost_particle&>(*back);
  EXPECT_EQ(read.pixel_x(), 30);
  EXPECT_EQ(read.pixel_y(), 40);
  EXPECT_EQ(read.dx, -700);
  EXPECT_EQ(read.dy, 350);
  EXPECT_EQ(read.life, 17);
  EXPECT_TRUE(read.armed);
  EXPECT_EQ(read.alignment(), 5);
  EXPECT_EQ(testing::record_of(back), stream);

  // Version 11 reads the alignment; version 10 streams end before it.
  testing::set_stream_version(stream, 11);
  EXPECT_EQ(testing::read_back(stream)->to_string(), back->to_string());
  EXPECT_EQ(static_cast<frost_particle&>(*testing::read_back(stream)).alignment(), 5);
  testing::set_stream_version(stream, 10);
  stream.pop_back();  // the alignment, one byte
  const object_ptr old = testing::read_back(stream);
  EXPECT_EQ(static_cast<frost_particle&>(*old).alignment(), 0);
  EXPECT_TRUE(static_cast<frost_particle&>(*old).armed);
  EXPECT_EQ(static_cast<frost_particle&>(*old).life, 17);
}

}  // namespace
}  // namespace corvane::vantrel
