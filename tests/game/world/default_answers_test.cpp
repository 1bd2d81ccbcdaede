// What entity and creature answer when a class overrides nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/sound_registry.hpp"
#include "game/world/creature.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

// Overrides nothing but the drawing, so that each answer asked for below comes from entity itself.
class bare_entity : public entity {
 public:
  using entity::entity;
  void draw_subpixel(const frame_view&, int, int) override {}
};

// Adds only the constructors, so what it answers is what creature and entity supply.
class bare_creature : public creature {
 public:
  using creature::creature;
};

// One question put to both classes. Every answer is turned into an int, so that flags, sizes and
// call counts fit the same table.
struct answer {
  // Becomes the end of the test's name, so it must be unique in the table and hold only characters
  // that are allowed in an identifier.
  std::string name;
  std::function<int(entity&)> ask;
  int expected;
};

class DefaultAnswers : public testing::WorldTest, public ::testing::WithParamInterface<answer> {};

TEST_P(DefaultAnswers, ForABareEntityAndABareCreature) {
  // Both objects are new for every question, so a question may move or deactivate its object
  // without touching the next one. The id -1 means no level flag.
  boost::intrusive_ptr<entity> plain(new bare_entity(10, 10, -1));
  boost::intrusive_ptr<entity> living(new bare_creature(10, 10, -1));
  EXPECT_EQ(GetParam().ask(*plain), GetParam().expected) << "entity";
  EXPECT_EQ(GetParam().ask(*living), GetParam().expected) << "creature";
}

INSTANTIATE_TEST_SUITE_P(
    Questions, DefaultAnswers,
    ::testing::Values(
        answer{"IsCeilingCrawler", [](entity& e) { return int(e.is_ceiling_crawler()); }, 0},
        answer{"IgnoresWalls", [](entity& e) { return int(e.ignores_walls()); }, 0},
        answer{"AlwaysActive", [](entity& e) { return int(e.always_active()); }, 0},
        answer{"CanLeaveRoom", [](entity& e) { return int(e.can_leave_room()); }, 1},
        answer{"IsQueryable", [](entity& e) { return int(e.is_queryable()); }, 1},
        answer{"SpeechOffsetX", [](entity& e) { return e.speech_offset_x(); }, 0},
        answer{"SpeechOffsetY", [](entity& e) { return e.speech_offset_y(); }, 0},
        answer{"Alignment", [](entity& e) { return e.alignment(); }, 0},
        answer{"NoMusic", [](entity& e) { return int(e.music().song() == nullptr); }, 1},
        answer{"DrawHudDrawsNothing",
               [](entity& e) {
                 // Records the bitmap draws made while it exists, so it has to be created before
                 // draw_hud is called.
                 testing::bitmap_region_recorder recorder;
                 e.draw_hud();
                 return int(recorder.calls.size());
               },
               0},
        answer{"DeactivateClearsTheFlagThenAlive",
               [](entity& e) {
                 e.set_flag_id(5);
                 e.deactivate();
                 // Two answers in one number: the tens digit is the level flag, the units digit is
                 // whether the object lives. 0 means that the flag was cleared and the object is
                 // gone.
                 return int(game::level_flag(5)) * 10 + int(e.alive());
               },
               0},
        answer{"DeactivateWithoutAFlagId",
               [](entity& e) {
                 game::set_level_flag(4, true);  // another object's flag stays
                 e.deactivate();
                 // 10 means that flag 4 is still set and the object is no longer alive.
                 return int(game::level_flag(4)) * 10 + int(e.alive());
               },
               10},
        // x = -1 (1/8 pixel) with the default box: pixel -1, hot spot 16.
        answer{"RightOfADefaultBox",
               [](entity& e) {
                 e.set_raw_x(-1);
                 return e.right();
               },
               15},
        answer{"RightSubpixelOfADefaultBox",
               [](entity& e) {
                 // The edge is not rounded to a pixel here: -1 + 16 * 8 = 127 in 1/8 pixels.
                 e.set_raw_x(-1);
                 return e.right_subpixel();
               },
               127},
        answer{"BottomOfADefaultBox",
               [](entity& e) {
                 e.set_raw_y(-1);
                 return e.bottom();
               },
               15},
        answer{"BottomSubpixelOfADefaultBox",
               [](entity& e) {
                 e.set_raw_y(-1);
                 return e.bottom_subpixel();
               },
               127}),
    [](const auto& info) { return info.param.name; });

TEST(CreatureDefaults, FacesRightLivesHasRedBloodAndNoSprite) {
  boost::intrusive_ptr<bare_creature> c(new bare_creature(0, 0, -1));
  EXPECT_TRUE(c->facing_right());
  EXPECT_FALSE(c->is_dead());
  EXPECT_FALSE(c->has_green_blood());
  EXPECT_TRUE(c->appearance().empty());
  // The default on_death does not remove the creature, so it is still alive afterwards.
  c->on_death();
  EXPECT_TRUE(c->alive());
  EXPECT_EQ(c->status_timer(), 0);
  EXPECT_EQ(c->status_kind(), 0);
  EXPECT_EQ(c->radiance(), 0);
}

// A box 33 wide keeps the default hot spot, 16: the far edges follow the
// overridden size.
class wide_entity : public bare_entity {
 public:
  using bare_entity::bare_entity;
  // Half of 33 truncates to the hot spot 16, which leaves 33 - 16 = 17 pixels to the far edge, or
  // 17 * 8 = 136 in 1/8 pixels. A far edge taken as the hot spot alone would come out one pixel
  // short.
  int width() const override { return 33; }
  int height() const override { return 33; }
};

TEST(EntityEdges, FollowAnOverriddenSize) {
  wide_entity e(0, 0, -1);
  EXPECT_EQ(e.hot_spot_x(), 16);
  // Values on both sides of pixel borders: -9 is in pixel -2, -1 in pixel -1, 0 and 7 in pixel 0,
  // 8 in pixel 1 and 801 in pixel 100.
  for (int x : {-9, -1, 0, 7, 8, 801}) {
    e.set_raw_x(x);
    e.set_raw_y(x);
    // The shift rounds down for negative positions too. A division would put -9 in pixel -1
    // instead of -2.
    const int pixel = x >> 3;
    EXPECT_EQ(e.right(), pixel + 17) << x;
    EXPECT_EQ(e.bottom(), pixel + 17) << x;
    EXPECT_EQ(e.right_subpixel(), x + 136) << x;
    EXPECT_EQ(e.bottom_subpixel(), x + 136) << x;
  }
}

}  // namespace
}  // namespace corvane::vantrel
