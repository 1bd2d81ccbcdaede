#include "game/actors/transfer_point.hpp"

#include <gtest/gtest.h>

#include "actor_fixture.hpp"

namespace corvane::vantrel {
namespace {

using targets = std::vector<transfer_target>;

class TransferPoints : public testing::ActorTest {};

TEST_F(TransferPoints, FillTheirFourSlotsFromTheTargetsGiven) {
  const transfer_target a{"one/a", 1}, b{"two/b", 2}, c{"three/c", 3}, d{"four/d", 4}, e{"five/e", 5};
  const transfer_target none{};
  struct fill_case {
    targets given;
    std::array<transfer_target, 4> slots;
  };
  for (const fill_case& f : {fill_case{{}, {none, none, none, none}},
                             {{a}, {a, a, a, a}},
                             {{a, b}, {a, b, b, a}},
                             {{a, b, c}, {a, b, b, a}},
                             {{a, b, c, d}, {a, b, c, d}},
                             {{a, b, c, d, e}, {a, b, c, d}}}) {
    const transfer_point point(100, 100, -1, f.given, false);
    EXPECT_EQ(point.targets, f.slots) << f.given.size();
  }
}

TEST_F(TransferPoints, TheSideEnteredFromPicksTheTarget) {
  const transfer_point point(100, 100, -1, {{"first/room", 1}, {"second/room", 2}}, false);
  struct side_case {
    int moving;  // the player's direction
    int slot;
    const char* level;
  };
  // Coming from above (moving down) or from the left (moving right): the
  // first; from the right or from below: the second.
  for (const side_case& c : {side_case{4, 0, "first/room"}, {2, 3, "first/room"}, {6, 1, "second/room"},
                             {0, 2, "second/room"}}) {
    EXPECT_EQ(transfer_point::slot_for(c.moving), c.slot) << c.moving;
    EXPECT_EQ(point.target_for(c.moving).level, c.level) << c.moving;
  }
}

TEST_F(TransferPoints, AreInvisibleObjectsOfTheirCellThatTheGameDeactivatesOutsideTheArea) {
  use_grid();
  const boost::intrusive_ptr<transfer_point> point(new transfer_point(80, 48, 3, {{"a/b", 0}}, true));
  game::add_object(point);
  EXPECT_EQ(point->width(), 32);
  EXPECT_EQ(point->height(), 32);
  EXPECT_EQ(point->hot_spot_x(), 16);
  EXPECT_EQ(point->hot_spot_y(), 16);
  EXPECT_EQ(point->z_order(), 16);
  EXPECT_EQ(point->flag_id(), 3);
  EXPECT_FALSE(point->always_active());
  EXPECT_TRUE(point->is_queryable());
  // The cell (2, 1) finds it.
  EXPECT_EQ(game::objects_in_pixel_rect(64, 32, 96, 64), std::vector<object_ptr>{point});
  testing::draw_recorder draws;
  point->draw_at(game::current_frame_view(0));
  EXPECT_TRUE(draws.lines.empty());
}

TEST_F(TransferPoints, KeepEverySlotThroughASaveAndAreOnTheGroundBeforeVersionSixteen) {
  const boost::intrusive_ptr<transfer_point> made(new transfer_point(80, 48, 2, {}, true));
  transfer_point& point = *made;
  point.targets[0] = {"north/gate", 7};
  point.targets[2] = {"", -3};
  point.targets[3] = {"south/ä", 0};
  std::string stream = testing::record_of(made);
  const object_ptr back = testing::read_back(stream);
  const auto& read = dynamic_cast<const transfer_point&>(*back);
  EXPECT_EQ(read.targets, point.targets);
  EXPECT_TRUE(read.flying);
  EXPECT_EQ(read.pixel_x(), 80);
  EXPECT_EQ(read.flag_id(), 2);
  EXPECT_EQ(testing::record_of(back), stream);

  testing::set_stream_version(stream, 16);
  EXPECT_TRUE(static_cast<transfer_point&>(*testing::read_back(stream)).flying);
  testing::set_stream_version(stream, 15);
  stream.pop_back();  // the flying byte
  const object_ptr old = testing::read_back(stream);
  EXPECT_FALSE(static_cast<transfer_point&>(*old).flying);
  EXPECT_EQ(static_cast<transfer_point&>(*old).targets, point.targets);
}

}  // namespace
}  // namespace corvane::vantrel
