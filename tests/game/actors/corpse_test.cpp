// Corpses: sliding to rest, falling down slopes, floating up in water, and
// their savegame record.
#include <gtest/gtest.h>

#include "game/actors/corpse.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/area.hpp"
#include "game/world/generic_execution_context.hpp"
#include "monster_fixture.hpp"

namespace corvane::vantrel {
namespace {

// "actor8" pictures: an 8 x 8 box about the position.
class Corpses : public testing::MonsterTest {
 protected:
  // Makes a corpse with flag -1 and enters it in the object list, so that the game's ticks have it
  // to move. The position is given in pixels. The cast is unchecked and relies on create_corpse
  // returning a Corpse.
  static boost::intrusive_ptr<Corpse> drop(int x, int y, int dx, int dy) {
    boost::intrusive_ptr<Corpse> c(
        static_cast<Corpse*>(actors().create_corpse(x, y, dx, dy, tile_ref("actor8", 1), -1).get()));
    game::add_object(c);
    return c;
  }
};

TEST_F(Corpses, OnTheGroundTheySlowByOnePerTickAndInTheAirTheyKeepTheirSpeed) {
  use_grid({{0, 5, '#'}, {1, 5, '#'}, {2, 5, '#'}, {3, 5, '#'}, {4, 5, '#'}, {5, 5, '#'}, {6, 5, '#'}});
  // The floor's top is at y 160 and the box reaches 4 pixels below its position, so at y 156 this
  // one stands exactly on it. The other, at x 300, is beyond the floor's end at x 224 and has
  // nothing under it.
  const auto resting = drop(20, 156, 10, 0);
  const auto flying = drop(300, 40, 10, 0);
  EXPECT_EQ(resting->width(), 8);
  std::vector<int> speeds;
  for (int t = 0; t < 11; ++t) {
    tick();
    speeds.push_back(resting->dx);
  }
  // A tick moves by twice the speed, in eighths of a pixel. The distance below starts with 20,
  // twice the 10 given at the start, so the move comes before the slowing.
  EXPECT_EQ(speeds, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
  // 20 + 18 + 16 + ... + 2 eighths.
  EXPECT_EQ(resting->x(), 20 * 8 + 110);
  EXPECT_EQ(resting->dy, 0);  // the floor takes the fall it starts every tick
  EXPECT_EQ(flying->dx, 10);
  EXPECT_EQ(flying->x(), 300 * 8 + 11 * 20);
}

TEST_F(Corpses, AgainstAWallTheyStopAtOnce) {
  // The cell covers x 96 to 128, and 92 plus half the box is 96. Slowing alone would have left a
  // speed of 9 after the tick.
  use_grid({{3, 3, '#'}});
  const auto c = drop(92, 100, 10, 0);  // its right edge at the wall
  tick();
  EXPECT_EQ(c->dx, 0);
  EXPECT_EQ(c->pixel_x(), 92);
}

TEST_F(Corpses, TheyFallFasterUpToFortyAndSlideDownSlopes) {
  // The slope fills x 128 to 160 and y 96 to 128, right on top of the floor.
  use_rows({"....................", "....................", "....................", "..../...............",
            "####################"});
  const auto c = drop(150, 10, 0, 0);
  std::vector<int> speeds;
  for (int t = 0; t < 12; ++t) {
    tick();
    speeds.push_back(c->dy);
  }
  // Four is added per tick, so 40 is reached on the tenth, and the eleventh shows the limit.
  EXPECT_EQ(std::vector<int>(speeds.begin(), speeds.begin() + 11), (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 40}));
  // On the slope rising to the right it ends lower and to the left of
  // where it fell.
  tick(30);
  EXPECT_LT(c->pixel_x(), 150);
  EXPECT_GT(c->pixel_y(), 96);
}

TEST_F(Corpses, InWaterTheyRiseToEightChangingOnOddFramesOnly) {
  std::vector<std::tuple<int, int, char>> cells;
  for (int r = 1; r < 15; ++r)
    for (int col = 0; col < 20; ++col) cells.emplace_back(col, r, 'w');
  use_grid(cells);
  const auto c = drop(100, 400, 0, 0);
  std::vector<int> speeds;
  for (int t = 0; t < 20; ++t) {
    tick();
    speeds.push_back(c->dy);
  }
  // One is taken off every second tick, so -8 first shows on the sixteenth.
  EXPECT_EQ(speeds, (std::vector<int>{0, -1, -1, -2, -2, -3, -3, -4, -4, -5, -5, -6, -6, -7, -7, -8, -8, -8, -8, -8}));
  EXPECT_LT(c->pixel_y(), 400);
}

TEST_F(Corpses, TheRecordHoldsPositionSpeedsAndPictureWithoutItsFlags) {
  const object_ptr c = actors().create_corpse(10, 20, 3, -2, tile_ref("gibs", 5, 0x40), -1);
  const std::string stream = testing::record_of(c);
  // After the type's name come x and y in eighths (80 and 160), the flag -1, both speeds, the
  // tileset and the index. Numbers are signed, seven bits to a byte, so 80 needs a second byte to
  // keep its sign. The literal is split after the length 6 because the c of "corpse" would
  // otherwise count as a hex digit.
  const std::string expected = std::string("\x01\x06"
                                           "corpse"
                                           "\xd0\x00\xa0\x01\x7f\x03\x7e\x04"
                                           "gibs"
                                           "\x05",
                                           21);
  EXPECT_EQ(testing::body_of(stream), expected);
  const object_ptr back = testing::read_back(stream);
  const auto* read = dynamic_cast<const Corpse*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->x(), 80);
  EXPECT_EQ(read->y(), 160);
  EXPECT_EQ(read->flag_id(), -1);
  EXPECT_EQ(read->dx, 3);
  EXPECT_EQ(read->dy, -2);
  EXPECT_EQ(read->appearance.tileset, "gibs");
  EXPECT_EQ(read->appearance.index, 5);
  EXPECT_EQ(read->appearance.flags, 0);
}

TEST_F(Corpses, TheBuiltInTakesTheFlagBeforeTheSpeeds) {
  std::vector<token> tokens;
  // The script gives x, y, flag, dx, dy, tileset and index, whereas the C++ create_corpse takes
  // the flag last. The built-in also puts the corpse into the world itself.
  tokenize("create_corpse(40, 50, 7, 2, -3, \"actor8\", 2)\n", tokens, "test");
  const code_block code = compile(area_symbols(), token_cursor(tokens), {});
  GenericExecutionContext context(nullptr, value());
  code.execute(context, {});
  const auto corpses = objects_of<Corpse>();
  ASSERT_EQ(corpses.size(), 1u);
  EXPECT_EQ(corpses[0]->flag_id(), 7);
  EXPECT_TRUE(game::level_flag(7));
  EXPECT_EQ(corpses[0]->dx, 2);
  EXPECT_EQ(corpses[0]->dy, -3);
  EXPECT_EQ(corpses[0]->appearance.index, 2);
  EXPECT_EQ(corpses[0]->pixel_x(), 40);
}

}  // namespace
}  // namespace corvane::vantrel
