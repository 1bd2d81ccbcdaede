// The cutscene actor: its tick of movement and the answers that differ from
// an ordinary entity.
#include "game/world/cutscene_entity.hpp"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

class CutsceneActor : public testing::WorldTest {};

TEST_F(CutsceneActor, StartsAtItsCornerAlwaysActiveWithTheGivenZ) {
  boost::intrusive_ptr<Entity> a(new Entity(0, 10, 20, tile_ref("sprites", 3), 0, 0, 5));
  EXPECT_EQ(a->pixel_x(), 10);
  EXPECT_EQ(a->pixel_y(), 20);
  EXPECT_EQ(a->flag_id(), -1);
  EXPECT_EQ(a->hot_spot_x(), 0);
  EXPECT_EQ(a->hot_spot_y(), 0);
  EXPECT_TRUE(a->always_active());
  EXPECT_EQ(a->z_order(), 5);
  EXPECT_EQ(a->frame, 0);
  EXPECT_EQ(a->speech_x, 0);
  EXPECT_EQ(a->speech_y, 0);
}

TEST_F(CutsceneActor, UpdateMovesByTheVelocityInWholePixelsOnceAndCountsFrames) {
  boost::intrusive_ptr<Entity> a(new Entity(0, 10, 20, tile_ref("sprites", 3), 2, -3, 16));
  a->save_previous_position();
  a->update();
  a->update();
  EXPECT_EQ(a->pixel_x(), 14);
  EXPECT_EQ(a->pixel_y(), 14);
  EXPECT_EQ(a->frame, 2);
}

}  // namespace
}  // namespace corvane::vantrel
