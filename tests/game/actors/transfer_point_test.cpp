/*
 * Exercises the map object that sets the game state's pending level when the player steps towards
 * its cell. Its targets fill four slots, one for each side she can come from, and a flying flag
 * decides which way of travelling it serves. The two walking tests share game::current(), so each
 * case sets up the overland map, empties the object list and the pending level, puts a point,
 * places the player beside it, holds a direction and runs one tick. The save test sends slots and
 * flag through a stream record and then walks into a point read back from an older stream.
 */
#include "game/actors/transfer_point.hpp"

#include <gtest/gtest.h>

#include "game/world/direction.hpp"
#include "overland_fixture.hpp"

namespace corvane::vantrel {
namespace {

using exits = std::vector<Level::level_exit>;

// "level:entry" per slot, for comparing.
std::vector<std::string> slots_of(const transfer_point& point) {
  std::vector<std::string> out;
  for (const Level::level_exit& t : point.targets) out.push_back(t.level + ":" + std::to_string(t.entry));
  return out;
}

class TransferPoints : public testing::OverlandTest {
 protected:
  // A point on cell (cx, cy) of the overland map, in the world.
  static boost::intrusive_ptr<transfer_point> put_point(int cx, int cy, const exits& given, bool flying) {
    // The flag id is -1 here. Callers may drop the returned pointer, as the walking tests do, so
    // the point has to live on through what the world keeps.
    boost::intrusive_ptr<transfer_point> point(
        new transfer_point(middle_pixel(cx), middle_pixel(cy), -1, given, flying));
    game::add_object(point);
    return point;
  }
  // The pending level outlives a tick and is what these tests compare. Without this reset, a case
  // in which nothing happens could still show the level of the case before it.
  static void clear_pending() {
    game::current().pending_level_name.clear();
    game::current().pending_level_entry = 0;
  }
  // Written in the same "level:entry" form as the slots; ":0" means that no level change was set
  // since clear_pending.
  static std::string pending() {
    const game::state& s = game::current();
    return s.pending_level_name + ":" + std::to_string(s.pending_level_entry);
  }
};

TEST_F(TransferPoints, FillTheirFourSlotsFromTheTargetsGiven) {
  const Level::level_exit a{"one/a", 1}, b{"two/b", 2}, c{"three/c", 3}, d{"four/d", 4}, e{"five/e", 5};
  struct fill_case {
    exits given;
    std::vector<std::string> slots;
  };
  // The slots run up, right, down, left. One target serves all four; two give first, second,
  // second, first, so above and left share the first. A third target without a fourth is ignored,
  // and a fifth is dropped. The first row spells out fill_case so that the type of the list can be
  // deduced for the bare braces after it.
  for (const fill_case& f : {fill_case{{}, {":0", ":0", ":0", ":0"}},
                             {{a}, {"one/a:1", "one/a:1", "one/a:1", "one/a:1"}},
                             {{a, b}, {"one/a:1", "two/b:2", "two/b:2", "one/a:1"}},
                             {{a, b, c}, {"one/a:1", "two/b:2", "two/b:2", "one/a:1"}},
                             {{a, b, c, d}, {"one/a:1", "two/b:2", "three/c:3", "four/d:4"}},
                             {{a, b, c, d, e}, {"one/a:1", "two/b:2", "three/c:3", "four/d:4"}}}) {
    // The point is never added to the world, so the slots come from the constructor alone.
    const transfer_point point(100, 100, -1, f.given, false);
    EXPECT_EQ(slots_of(point), f.slots) << f.given.size();
  }
}

TEST_F(TransferPoints, AreInvisibleObjectsOfTheirCellThatTheGameDeactivatesOutsideTheArea) {
  use_grid();
  // Pixel (80, 48) is the middle of a 32-pixel cell: 80 = 2 * 32 + 16 and 48 = 1 * 32 + 16. That
  // is why the hot spot is (16, 16) and the query rectangle below runs from (64, 32) to (96, 64).
  const boost::intrusive_ptr<transfer_point> point(new transfer_point(80, 48, 3, {{"a/b", 0}}, true));
  game::add_object(point);
  EXPECT_EQ(point->width(), 32);
  EXPECT_EQ(point->height(), 32);
  EXPECT_EQ(point->hot_spot_x(), 16);
  EXPECT_EQ(point->hot_spot_y(), 16);
  EXPECT_EQ(point->z_order(), 16);
  EXPECT_EQ(point->flag_id(), 3);
  EXPECT_TRUE(point->flying_exit());
  EXPECT_FALSE(point->always_active());
  EXPECT_TRUE(point->is_queryable());
  // The cell (2, 1) finds it.
  EXPECT_EQ(game::objects_in_pixel_rect(64, 32, 96, 64), std::vector<object_ptr>{point});
  // The recorder must exist before draw_at runs; its empty list shows that the point draws
  // nothing.
  testing::draw_recorder draws;
  point->draw_at(game::current_frame_view(0));
  EXPECT_TRUE(draws.lines.empty());
}

TEST_F(TransferPoints, SendThePlayerByTheSideSheEntersFrom) {
  struct side_case {
    int action;
    std::string level;
  };
  // Two targets: from above (moving down) or from the left (moving right)
  // the first, from the right or from below the second; the third never.
  for (const side_case& c : {side_case{action_down, "first/room:1"}, {action_right, "first/room:1"},
                             {action_left, "second/room:2"}, {action_up, "second/room:2"}}) {
    use_overland();
    game::clear_objects();
    clear_pending();
    put_point(6, 6, {{"first/room", 1}, {"second/room", 2}, {"third/room", 3}}, false);
    // The player starts one cell short of the point, against the direction she will move. For
    // action_right that is (5, 6), so she reaches (6, 6) from the left.
    const int cx = c.action == action_right ? 5 : c.action == action_left ? 7 : 6;
    const int cy = c.action == action_down ? 5 : c.action == action_up ? 7 : 6;
    place(cx, cy);
    hold({c.action});
    tick();
    EXPECT_EQ(pending(), c.level) << c.action;
  }
  // Walking in from the left takes slot 3 of four.
  use_overland();
  game::clear_objects();
  clear_pending();
  put_point(6, 6, {{"up/0", 0}, {"right/1", 1}, {"down/2", 2}, {"left/3", 3}}, false);
  place(5, 6);
  hold({action_right});
  tick();
  EXPECT_EQ(pending(), "left/3:3");
}

TEST_F(TransferPoints, ServeTheirOwnWayOfTravellingAndStopTheBoatOnTheGround) {
  struct travel_case {
    const char* name;
    std::vector<std::tuple<int, int, char>> cells;
    int mode;
    bool flying_point;
    std::string pending;
    bool moves;
  };
  const int foot = overland_mode::on_foot, boat = overland_mode::in_boat, dragon = overland_mode::on_dragon;
  // Both the start cell and the point's cell are water. The flying point lets the boat pass over
  // the same cells, so the stop in the ground point's row comes from the point and not from the
  // terrain.
  const std::vector<std::tuple<int, int, char>> sea{{5, 5, '~'}, {6, 5, '~'}};
  const travel_case cases[] = {
      {"a ground point on foot", {}, foot, false, "ground/exit:4", true},
      {"a flying point on foot", {}, foot, true, ":0", true},
      {"a flying point by boat", sea, boat, true, ":0", true},
      {"a ground point by boat", sea, boat, false, ":0", false},
      {"a flying point on the dragon", {}, dragon, true, "flying/exit:4", true},
      {"a ground point on the dragon", {}, dragon, false, ":0", true},
      // The step is blocked, the level change still set.
      {"a ground point on an impassable cell", {{6, 5, 'X'}}, foot, false, "ground/exit:4", false},
  };
  for (const travel_case& c : cases) {
    use_overland(c.cells);
    game::clear_objects();
    clear_pending();
    // A single target fills all four slots, so the side of entry plays no part here. The level
    // name follows the flag, which ties the expected text to the kind of point.
    put_point(6, 5, {{c.flying_point ? "flying/exit" : "ground/exit", 4}}, c.flying_point);
    overland_player& p = place(5, 5, c.mode);
    hold({action_right});
    tick();
    EXPECT_EQ(pending(), c.pending) << c.name;
    // One tick is enough to leave the middle of cell 5 when the step is allowed, so an unchanged x
    // means she was held back.
    EXPECT_EQ(p.x() != middle(5), c.moves) << c.name;
  }
}

TEST_F(TransferPoints, KeepEverySlotThroughASaveAndAreOnTheGroundBeforeVersionSixteen) {
  // No targets are given, so slot 1 stays empty while the others get an ordinary name, an empty
  // name with a negative entry, and a name outside ASCII.
  const boost::intrusive_ptr<transfer_point> made(new transfer_point(80, 48, 2, {}, true));
  made->targets[0] = {"north/gate", 7};
  made->targets[2] = {"", -3};
  made->targets[3] = {"south/ä", 0};
  std::string stream = testing::record_of(made);
  const object_ptr back = testing::read_back(stream);
  const auto& read = dynamic_cast<const transfer_point&>(*back);
  const std::vector<std::string> slots{"north/gate:7", ":0", ":-3", "south/ä:0"};
  EXPECT_EQ(slots_of(read), slots);
  EXPECT_TRUE(read.flying);
  EXPECT_EQ(read.pixel_x(), 80);
  EXPECT_EQ(read.flag_id(), 2);
  // Writing the object that was read must give the same bytes. This has to come before the stream
  // is altered below.
  EXPECT_EQ(testing::record_of(back), stream);

  testing::set_stream_version(stream, 16);
  EXPECT_TRUE(static_cast<transfer_point&>(*testing::read_back(stream)).flying);
  // Version 15 has no flying flag. The flag is the record's last byte, so removing one byte gives
  // the older layout, and the point reads as a ground point with its slots intact.
  testing::set_stream_version(stream, 15);
  stream.pop_back();  // the flying byte
  const object_ptr old = testing::read_back(stream);
  EXPECT_FALSE(static_cast<transfer_point&>(*old).flying);
  EXPECT_EQ(slots_of(static_cast<transfer_point&>(*old)), slots);

  // Read from the old stream, it serves the walking player.
  use_overland();
  game::clear_objects();
  auto& point = static_cast<transfer_point&>(*old);
  // Moved to cell (6, 5), the point is entered from the left, which picks slot 3, "south/ä".
  point.set_position(middle(6), middle(5));
  game::add_object(old);
  place(5, 5);
  hold({action_right});
  tick();
  EXPECT_EQ(game::current().pending_level_name, "south/ä");
}

}  // namespace
}  // namespace corvane::vantrel
