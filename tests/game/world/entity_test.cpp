/*
 * Checks how an entity keeps its position, is saved, answers scripts and is drawn, using a box
 * whose size can be set directly. Three units meet here: positions are held in 1/8 pixels,
 * constructors and scripts use whole pixels, and drawing uses 1/256 pixels. An entity also
 * remembers its previous position, which drawing blends with the current one. The level flags are
 * state shared through the game: creating an entity with a flag id, assigning an id and
 * deactivating all change them, so several tests read them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/class_registration.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/serializer.hpp"
#include "game/ui/screen_bitmap.hpp"
#include "game/world/world_range.hpp"
#include "support/log_capture.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::box_entity;
using testing::make_box;

// Makes the class known by this name before the tests run. The serializer writes the name in front
// of the object and the deserializer uses it to create one.
const savegame_class<box_entity> box_entity_registration("test_box_entity");

class Entity : public testing::WorldTest {};

TEST_F(Entity, PixelsFloorAndTilesTruncateTowardZero) {
  box_entity e;
  e.set_raw_x(-1);
  EXPECT_EQ(e.pixel_x(), -1);
  EXPECT_EQ(e.tile_x(), 0);
  // Dividing by 32 drops the remainder, so tile 0 covers pixels -31 to 31, and -32 is the first
  // pixel of tile -1.
  e.set_x(-31);
  EXPECT_EQ(e.tile_x(), 0);
  e.set_x(-32);
  EXPECT_EQ(e.tile_x(), -1);
  e.set_y(31);
  EXPECT_EQ(e.tile_y(), 0);
}

TEST_F(Entity, DrawsARestingObjectAtItsNearestPixelAndAMovingOneAlongItsStep) {
  box_entity e(0, 0);
  e.set_raw_x(12);  // 1.5 pixels
  e.save_previous_position();
  // With no movement to blend, the fraction has no effect and 1.5 pixels is rounded to 2, which is
  // 2 * 256 = 512.
  for (int f : {0, 100, 256}) EXPECT_EQ(e.interpolated_x(frame_view{0, 0, 0, f}), 512) << f;
  e.set_raw_x(0);
  e.save_previous_position();
  e.set_x(1);
  EXPECT_EQ(e.previous_x(), 0);  // set_x keeps the previous position
  EXPECT_EQ(e.interpolated_x(frame_view{0, 0, 0, 0}), 0);
  // The step is one pixel, or 256 units, so a fraction of 128 out of 256 gives 128.
  EXPECT_EQ(e.interpolated_x(frame_view{0, 0, 0, 128}), 128);
  EXPECT_EQ(e.interpolated_x(frame_view{0, 0, 0, 256}), 256);
}

TEST_F(Entity, DefaultHotSpotIsHalfTheSizeTruncatedTowardZero) {
  box_entity e;
  e.w = 33;
  EXPECT_EQ(e.hot_spot_x(), 16);
  e.w = -1;
  // -1 / 2 truncates to 0, where a shift would give -1.
  EXPECT_EQ(e.hot_spot_x(), 0);
}

TEST_F(Entity, WritesPositionAndFlagIdAfterItsClassNameAndReadsThemBack) {
  boost::intrusive_ptr<box_entity> e(new box_entity(10, 20, -1));
  std::string stream;
  {
    serializer out(stream, "test");
    // The serializer has already written its own header when it is constructed, so the object's
    // bytes start here.
    const std::size_t header = stream.size();
    e->serialize(out);
    const std::string name = "test_box_entity";
    // The name follows its length, held in one byte. Then come x, y and the flag id in groups of
    // seven bits, lowest first, with the top bit set while more follow: 10 pixels are 80, written
    // D0 00, 20 pixels are 160, written A0 01, and -1 is the single byte 7F. The length 5 is given
    // because the literal contains a zero byte, which would otherwise end it.
    EXPECT_EQ(stream.substr(header), std::string(1, char(name.size())) + name + std::string("\xD0\x00\xA0\x01\x7F", 5));
  }
  // Read back through the registry, with flag 7 and the flag set cleared
  // after writing: reading leaves the set alone.
  e->set_flag_id(7);
  stream.clear();
  {
    serializer out(stream, "test");
    out.write_object(e);
  }
  // The written object is marked dead, so the living one checked below must be an object of its
  // own.
  e->mark_dead();
  game::current().level_flags.clear();
  deserializer in(stream, "test");
  const object_ptr read = in.read_object();
  auto* back = dynamic_cast<box_entity*>(read.get());
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->alive());
  EXPECT_EQ(back->x(), 80);
  EXPECT_EQ(back->y(), 160);
  // The previous position is restored to the same place, so a loaded object is drawn at rest and
  // does not slide in from elsewhere.
  EXPECT_EQ(back->previous_x(), 80);
  EXPECT_EQ(back->previous_y(), 160);
  EXPECT_EQ(back->flag_id(), 7);
  EXPECT_TRUE(game::current().level_flags.empty());
}

TEST_F(Entity, PositionsFromScriptsAndSavegamesStayInTheWorldsRange) {
  struct position_case {
    int set;
    int kept;  // in pixels
  };
  for (const position_case& c : std::vector<position_case>{{INT_MAX, world_limit},
                                                           {INT_MIN, -world_limit},
                                                           {world_limit + 1, world_limit},
                                                           {world_limit, world_limit},
                                                           {-world_limit, -world_limit},
                                                           {-5, -5}}) {
    SCOPED_TRACE(c.set);
    box_entity made(c.set, c.set);
    EXPECT_EQ(made.pixel_x(), c.kept);
    EXPECT_EQ(made.pixel_y(), c.kept);
    box_entity scripted;
    scripted.set_attribute(qstring("x"), c.set);
    scripted.set_attribute(qstring("y"), c.set);
    EXPECT_EQ(scripted.pixel_x(), c.kept);
    EXPECT_EQ(scripted.pixel_y(), c.kept);
    // What the world works out from a position: in range, nothing overflows.
    scripted.w = scripted.h = 32;
    // Makes the object rest, so that the blended position below is the kept pixel times 256 and
    // nothing else.
    scripted.save_previous_position();
    EXPECT_EQ(scripted.right(), c.kept + 16);
    EXPECT_EQ(scripted.bottom_subpixel(), c.kept * 8 + 128);
    EXPECT_EQ(scripted.interpolated_x(frame_view{0, 0, 0, 256}), c.kept * 256);
  }
  // A savegame stores 1/8 pixels.
  for (const auto& [stored, kept] : std::vector<std::pair<int, int>>{
           {INT_MAX, world_limit * 8}, {INT_MIN, -world_limit * 8}, {12345, 12345}}) {
    boost::intrusive_ptr<box_entity> e(new box_entity(0, 0, -1));
    e->set_raw_x(stored);
    e->set_raw_y(stored);
    std::string stream;
    {
      serializer out(stream, "test");
      out.write_object(e);
    }
    deserializer in(stream, "test");
    const object_ptr read = in.read_object();
    auto* back = dynamic_cast<box_entity*>(read.get());
    ASSERT_NE(back, nullptr);
    // The limits are multiplied by 8 because the stream holds 1/8 pixels. 12345 is in range and
    // comes back exactly, although it is not a whole pixel (1543 * 8 + 1).
    EXPECT_EQ(back->x(), kept) << stored;
    EXPECT_EQ(back->y(), kept) << stored;
  }
}

TEST_F(Entity, ThePixelConstructorSetsTheFlagDeactivateClearsItAndDieLeavesIt) {
  box_entity a(0, 0, 3);
  EXPECT_TRUE(game::level_flag(3));
  EXPECT_EQ(a.call_method(qstring("flag"), {}), value(1));
  a.call_method(qstring("die"), {});
  EXPECT_FALSE(a.alive());
  EXPECT_TRUE(game::level_flag(3));
  // Takes the same flag id as the dead object, whose flag is still set.
  box_entity b(0, 0, 3);
  b.call_method(qstring("deactivate"), {});
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(game::level_flag(3));
}

TEST_F(Entity, ScriptFaceAnswersByNameAndIgnoresExtraArguments) {
  box_entity e(100, 50);
  e.w = 20;
  e.h = 10;
  // Passed to questions that take no arguments, which must answer as if none were given.
  const std::vector<value> extra{1, 2, 3};
  struct answer {
    const char* name;
    int expected;
  };
  // The hot spot is half of 20 by 10, so the edges lie 10 pixels to each side of x = 100 and 5
  // above and below y = 50.
  for (const answer& a : std::vector<answer>{{"x", 100}, {"y", 50}, {"left", 90}, {"top", 45},
                                             {"right", 110}, {"bottom", 55}, {"flag_id", -1},
                                             {"flag", 0}, {"alignment", 0}})
    EXPECT_EQ(e.call_method(qstring(a.name), extra), value(a.expected)) << a.name;
  EXPECT_EQ(e.call_method(qstring("class_name"), {}).to_string(), "");
  EXPECT_EQ(e.right(), 110);
  EXPECT_EQ(e.bottom_subpixel(), 55 * 8);

  // No flag id: "flag" reads 0 and assignment does nothing.
  e.set_attribute(qstring("flag"), 1);
  EXPECT_EQ(e.call_method(qstring("flag"), {}), value(0));
  // Flags are grouped by level name, and this level's group must have stayed empty.
  EXPECT_TRUE(game::current().level_flags["test/room"].empty());

  e.set_attribute(qstring("y"), 7);
  EXPECT_EQ(e.y(), 56);
  // Assigning y moves only the current position. The previous one is still 50 * 8 = 400, so the
  // move is drawn as a step from there.
  EXPECT_EQ(e.previous_y(), 400);
  e.set_attribute(qstring("flag_id"), 9);
  // Assigning a flag id also sets that flag, as the constructor does.
  EXPECT_TRUE(game::level_flag(9));
  e.set_attribute(qstring("flag"), 0);
  EXPECT_FALSE(game::level_flag(9));
}

TEST_F(Entity, ScriptFaceFailuresLeaveTheEntityAsItWas) {
  box_entity e(100, 50);
  try {
    e.set_attribute(qstring("x"), value(object_ptr(new list_object)));
    FAIL();
  } catch (const scripting_error& err) {
    EXPECT_STREQ(err.what(), "object not convertible to int");
  }
  // The conversion fails before anything is stored, so x is still 100 * 8.
  EXPECT_EQ(e.x(), 800);
  try {
    e.call_method(qstring("no_such_method"), {});
    FAIL();
  } catch (const scripting_error& err) {
    // Finding the text at position 0 means that the message starts with it. What follows the class
    // wording is not compared.
    EXPECT_EQ(std::string(err.what()).rfind("Cannot call method: no_such_method on <object of class", 0), 0u);
  }
  // Scripts can read "left" but not assign it, because it is worked out from x and the hot spot.
  EXPECT_THROW(e.set_attribute(qstring("left"), 1), scripting_error);
}

TEST_F(Entity, SpeakWithOneArgumentTakesEveryOpenBubbleAway) {
  box_entity e(0, 0);
  game::current().speech_bubbles.resize(2);
  EXPECT_EQ(e.call_method(qstring("speak"), {make_string("hi")}), value());
  EXPECT_TRUE(game::current().speech_bubbles.empty());
}

TEST_F(Entity, AThrowingDrawIsLoggedOnceAndTheNextObjectStillDraws) {
  struct broken : box_entity {
    void draw_subpixel(const frame_view&, int, int) override { throw std::runtime_error("no picture"); }
  };
  struct counted : box_entity {
    void draw_subpixel(const frame_view&, int x, int y) override { at.push_back({x, y}); }
    std::vector<std::pair<int, int>> at;
  };
  broken b;
  counted c;
  c.set_position(80, 80);  // pixel 10; sprite hot spot 16
  // Without this the fraction 128 would draw the object halfway between its old and new place.
  c.save_previous_position();
  corvane::testing::log_capture log;
  const frame_view view{0, 0, 0, 128};
  // The exception must not leave draw_at, or the second object would never be reached.
  b.draw_at(view);
  c.draw_at(view);
  EXPECT_EQ(log.count("::draw_subpixel..."), 1u);
  EXPECT_TRUE(log.contains(4, "Exception in "));
  EXPECT_EQ(c.at, (std::vector<std::pair<int, int>>{{(10 - 16) * 256, (10 - 16) * 256}}));
}

class EntityBounds : public testing::ScreenBitmapTest {};

TEST_F(EntityBounds, OutlinesTheOctagonAsTwoRedRectangles) {
  box_entity e;
  e.w = 20;
  e.h = 10;
  // The cut takes 3 pixels off each corner. One rectangle keeps the full width of 20 and loses 2 *
  // 3 rows, leaving 4. The other keeps the full height of 10 and loses 2 * 3 columns, leaving 14.
  e.cut = 3;
  e.draw_bounds(100, 200);
  testing::pixel_set expected;
  auto outline = [&](int x, int y, int w, int h) {
    // Corners are inserted more than once, which makes no difference in a set.
    for (int i = 0; i < w; ++i) expected.insert({x + i, y}), expected.insert({x + i, y + h - 1});
    for (int j = 0; j < h; ++j) expected.insert({x, y + j}), expected.insert({x + w - 1, y + j});
  };
  outline(100, 203, 20, 4);
  outline(103, 200, 14, 10);
  EXPECT_EQ(drawn(), expected);
  EXPECT_EQ(screen.pixel(100, 203), 0x00ff0000u);
}

}  // namespace
}  // namespace corvane::vantrel
