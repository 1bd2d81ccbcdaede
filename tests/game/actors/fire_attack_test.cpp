#include "game/actors/fire_attack.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "actor_fixture.hpp"
#include "game/world/creature.hpp"
#include "game/world/direction.hpp"

namespace corvane::vantrel {
namespace {

using damage_list = std::vector<std::pair<int, int>>;
using strings = std::vector<std::string>;

class FireAttacks : public testing::ActorTest {
 protected:
  // A floor along row 10 (from y 320), with the extra cells given.
  void use_floor(std::vector<std::tuple<int, int, char>> cells = {}) {
    for (int i = 0; i < 20; ++i) cells.push_back({i, 10, '#'});
    use_grid(cells);
  }

  // The heights after each even tick, from the height at creation, until
  // the column dies.
  static std::vector<int> heights_of(FireAttack& column) {
    std::vector<int> heights{column.flame_height};
    while (column.alive() && column.age < 200) {
      game::current().frame_count = column.age + 1;
      column.update();
      if (column.alive() && column.age % 2 == 0) heights.push_back(column.flame_height);
    }
    return heights;
  }

  testing::world_config config;  // audio off: only the recorder hears
  testing::sound_recorder sounds;
};

TEST_F(FireAttacks, RiseSlowAboveSixtyFourSinkAndSpreadAfterTwelveTicks) {
  use_floor();
  game::set_view(0, 0);
  ASSERT_TRUE(create_fire_attack(100, 319, direction::right));
  EXPECT_EQ(sounds.lines.size(), 1u);
  EXPECT_EQ(sounds.lines.at(0).find("rumble "), 0u);
  const auto columns = objects_of<FireAttack>();
  ASSERT_EQ(columns.size(), 1u);
  FireAttack& first = *columns[0];
  EXPECT_EQ(first.pixel_x(), 132);
  EXPECT_EQ(first.width(), 32);
  EXPECT_EQ(first.corner_cut(), 16);
  EXPECT_EQ(first.z_order(), 19);
  EXPECT_FALSE(first.is_queryable());
  const std::vector<int> heights = heights_of(first);
  EXPECT_EQ(std::vector<int>(heights.begin(), heights.begin() + 13),
            (std::vector<int>{1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 76, 85}));
  EXPECT_EQ(*std::max_element(heights.begin(), heights.end()), 121);
  EXPECT_EQ(first.age, 84);
  EXPECT_FALSE(first.alive());
  // The box grows upward from the position's row.
  EXPECT_EQ(first.hot_spot_y(), first.flame_height - 1);
  const auto spread = objects_of<FireAttack>();
  ASSERT_EQ(spread.size(), 1u);  // the first is dead; its successor burns
  EXPECT_EQ(spread[0]->pixel_x(), 164);
  EXPECT_EQ(spread[0]->direction, direction::right);
}

TEST_F(FireAttacks, NeedRoomAheadAndFloorUnderneath) {
  // A wall at column 5 (from x 160); a gap in the floor at column 10.
  use_grid([] {
    std::vector<std::tuple<int, int, char>> cells{{5, 9, '#'}};
    for (int i = 0; i < 20; ++i)
      if (i != 10) cells.push_back({i, 10, '#'});
    return cells;
  }());
  EXPECT_FALSE(create_fire_attack(144, 319, direction::right));  // against the wall
  EXPECT_FALSE(create_fire_attack(300, 319, direction::right));  // into the gap
  EXPECT_TRUE(objects_of<FireAttack>().empty());
  EXPECT_TRUE(sounds.lines.empty());
  EXPECT_TRUE(create_fire_attack(300, 319, direction::left));
  EXPECT_EQ(objects_of<FireAttack>().size(), 1u);
}

TEST_F(FireAttacks, TurnAtALowCeilingAtOnce) {
  use_floor({{3, 8, '#'}, {4, 8, '#'}, {5, 8, '#'}, {6, 8, '#'}});  // a ceiling 32 pixels above the floor
  ASSERT_TRUE(create_fire_attack(100, 319, direction::right));
  const auto column = objects_of<FireAttack>().at(0);
  // At 28 the next 7 pixels do not fit: the growth turns to -7 + 1, and the
  // column slows down as it sinks until its growth comes to 0.
  EXPECT_EQ(heights_of(*column), (std::vector<int>{1, 3, 6, 10, 15, 21, 28, 22, 17, 13, 10, 8, 7}));
  EXPECT_FALSE(column->alive());
}

TEST_F(FireAttacks, BurnWhatTheyCoverEveryEighthFrameWhateverItsSide) {
  use_floor();
  ASSERT_TRUE(create_fire_attack(100, 319, direction::left));
  const auto column = objects_of<FireAttack>().at(0);
  const auto friend_of_caster = testing::add_target(68, 300, 4);
  for (int frame = 1; frame <= 24; ++frame) {
    game::current().frame_count = frame;
    column->update();
  }
  EXPECT_EQ(friend_of_caster->damage, damage_list(3, {10, damage_fire}));
}

TEST_F(FireAttacks, DrawTheWholeFlameStretchedToTheirHeight) {
  use_floor();
  FireAttack column(100, 319, direction::right);
  column.flame_height = 40;
  testing::draw_recorder draws;
  column.draw_at(game::current_frame_view(0));
  ASSERT_EQ(draws.lines.size(), 1u);
  EXPECT_NE(draws.lines[0].find("at 84,280 src 0,0 size 32x128 onto 32x40"), std::string::npos) << draws.lines[0];
  draws.lines.clear();
  column.flame_height = -1;
  column.draw_at(game::current_frame_view(0));
  EXPECT_TRUE(draws.lines.empty());
}

}  // namespace
}  // namespace corvane::vantrel
