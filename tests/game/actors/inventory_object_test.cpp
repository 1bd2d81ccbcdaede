/*
 * Checks how a pickup falls, bounces and slides, how the player collects it, and how it is drawn,
 * saved and created. Most tests build one directly and call update() themselves, without entering
 * it in the object list. An update adds gravity first and then moves by twice the speed, in
 * eighths of a pixel, which is where the expected positions come from. Collecting passes the item
 * on to the game's inventory, so those results are read there. The later tests follow the same
 * data through the saved record, the actor services and an item's script.
 */
#include "game/actors/inventory_object.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/actors/item_data.hpp"
#include "item_fixture.hpp"

namespace corvane::vantrel {
namespace {

using strings = std::vector<std::string>;
using pickup_ptr = boost::intrusive_ptr<InventoryObject>;

class Pickup : public testing::ItemTest {
 protected:
  // Builds a pickup with flag -1 that is not put into the world. The position is in pixels, the
  // speeds as update() uses them.
  static pickup_ptr make(int x, int y, const std::string& name, int count, int dx, int dy) {
    return pickup_ptr(new InventoryObject(x, y, -1, name, count, dx, dy));
  }
};

TEST_F(Pickup, AThrowUpwardsByOneRestsItsFirstTickInTheAir) {
  use_grid();
  const auto p = make(100, 50, "GOLD_COIN", 1, 0, -1);
  p->update();
  // Gravity turns -1 into 0 before the move, so nothing moves yet. The next tick makes it 1 and
  // moves by 2.
  EXPECT_EQ(p->y(), 400);
  EXPECT_EQ(p->dy(), 0);
  p->update();
  EXPECT_EQ(p->y(), 402);
  EXPECT_EQ(p->dy(), 1);
}

TEST_F(Pickup, GravityStopsAt64ButAFasterStartKeepsItsSpeed) {
  use_grid();
  const auto fast = make(100, 50, "GOLD_COIN", 1, 0, 100);
  fast->update();
  // Gravity adds nothing at 64 or above, but it does not pull a faster fall back either: 400 + 2 *
  // 100 = 600.
  EXPECT_EQ(fast->dy(), 100);
  EXPECT_EQ(fast->y(), 600);
  const auto slow = make(200, 50, "GOLD_COIN", 1, 0, 63);
  slow->update();
  slow->update();
  EXPECT_EQ(slow->dy(), 64);
  EXPECT_EQ(slow->y(), 400 + 128 + 128);
}

TEST_F(Pickup, ABlockedFallBouncesAndASlowBounceEndsTheSlide) {
  // A floor from y 160; the 16-pixel box stands on it at pixel y 152.
  use_grid({{2, 5, '#'}, {3, 5, '#'}, {4, 5, '#'}, {5, 5, '#'}});
  struct bounce_case {
    int dy_before, dy_after, dx_after;
  };
  // Gravity comes first, then the blocked speed is halved and turned round: 10 becomes 11 and then
  // -5, 5 becomes 6 and then -3, and 0 becomes 1 and then 0. A bounce of 3 or less ends the slide,
  // one of 5 keeps it.
  for (const bounce_case& c : std::vector<bounce_case>{{10, -5, 4}, {5, -3, 0}, {6, -3, 0}, {0, 0, 0}}) {
    const auto p = make(100, 152, "GOLD_COIN", 1, 4, c.dy_before);
    p->update();
    EXPECT_EQ(p->dy(), c.dy_after) << c.dy_before;
    EXPECT_EQ(p->dx(), c.dx_after) << c.dy_before;
    EXPECT_EQ(p->y(), 152 * 8) << c.dy_before;
    // The sideways move of this tick is made in every case, even where the slide ends with it.
    EXPECT_EQ(p->x(), 100 * 8 + 8) << c.dy_before;
  }
}

TEST_F(Pickup, ABlockedRiseStopsAndAWallEndsTheSlideForGood) {
  // A ceiling ending at y 96 above (100, 104); a wall from x 160 beside
  // (152, 112).
  use_grid({{3, 2, '#'}, {5, 3, '#'}});
  const auto rising = make(100, 104, "GOLD_COIN", 1, 0, -5);
  rising->update();
  // Unlike a fall, a blocked rise does not bounce: -5 becomes -4 by gravity and then 0.
  EXPECT_EQ(rising->dy(), 0);
  EXPECT_EQ(rising->y(), 104 * 8);

  const auto sliding = make(152, 112, "GOLD_COIN", 1, 3, 20);
  sliding->update();
  EXPECT_EQ(sliding->dx(), 0);
  EXPECT_EQ(sliding->x(), 152 * 8);
  // Six updates in all fall 2 * (21 + 22 + ... + 26) = 282 eighths, about 35 pixels. That takes
  // the box below the wall, where a speed merely held back would show again.
  for (int i = 0; i < 5; ++i) sliding->update();
  EXPECT_EQ(sliding->dx(), 0);
  EXPECT_EQ(sliding->x(), 152 * 8);
  EXPECT_GT(sliding->y(), (3 * 32 + 32) * 8);  // fallen past the wall
}

TEST_F(Pickup, TouchingThePlayerCollectsIt) {
  use_grid();
  testing::sound_recorder sounds;
  const auto heroine = testing::make_box(100, 60);
  game::set_player(heroine);
  // This one is 100 pixels to the side, so it is neither collected nor heard.
  const auto far = make(200, 60, "RING_A", 1, 0, 64);
  far->update();
  EXPECT_TRUE(far->alive());
  EXPECT_TRUE(sounds.lines.empty());

  const auto ring = make(100, 50, "RING_A", 2, 0, 0);
  ring->update();
  EXPECT_FALSE(ring->alive());
  ASSERT_EQ(sounds.lines.size(), 1u);
  EXPECT_EQ(sounds.lines[0].substr(0, 8), "chimehi ");
  EXPECT_EQ(game_inventory().count(item("RING_A")), 2);
  // Not carried before and its position free: put on.
  EXPECT_TRUE(game_inventory().equipped(item("RING_A")));
  // The 1 is the mark RING_A's "equip" script leaves, so collecting ran it once although two rings
  // were picked up.
  EXPECT_EQ(trace(), 1);

  // 998 and 5 more stop at 999, and the rest is lost.
  game_inventory().add(item("GOLD_COIN"), 998);
  make(100, 50, "GOLD_COIN", 5, 0, 0)->update();
  EXPECT_EQ(game_inventory().count(item("GOLD_COIN")), 999);
  // The player is shared by the whole game, so the heroine of this test must not stay behind as
  // the player.
  game::set_player(nullptr);
}

TEST_F(Pickup, ItLiesUnderOtherObjectsWithTheIconsBoxAndAnimatesWithTheGame) {
  use_grid({{3, 1, 'w'}});
  const auto p = make(100, 50, "FIRE_MAGIC", 1, 0, 0);
  EXPECT_EQ(p->z_order(), 8);
  EXPECT_EQ(p->width(), 16);
  EXPECT_EQ(p->height(), 16);
  EXPECT_EQ(p->right(), 108);
  EXPECT_EQ(p->bottom(), 58);
  // Game frame 13 shows picture 3 of the icon.
  game::current().frame_count = 13;
  testing::draw_recorder draws;
  p->draw_at(game::current_frame_view(0));
  // Under water from y 32: the whole icon, from y 42.
  char frame3[16];
  std::snprintf(frame3, sizeof frame3, "#%08x", testing::item_frame_colour(3));
  EXPECT_EQ(draws.lines, strings{std::string("bitmap ") + frame3 + " at 92,42 src 0,0 size 16x16 multiply #007f7f7f add #00004040"});
}

TEST_F(Pickup, TheSavedRecordHoldsTheNameCountAndSpeeds) {
  const auto p = make(10, 20, "GOLD_COIN", 5, 0, -1);
  const std::string stream = testing::record_of(p);
  // The item is stored by name and not by index, followed by the count, dx and dy. The length 36
  // is given because the record contains zero bytes, which would end a plain C string.
  EXPECT_EQ(testing::body_of(stream), std::string("\x01\x10inventory_object\xd0\x00\xa0\x01\x7f"
                                                  "\x09GOLD_COIN\x05\x00\x7f",
                                                  36));
  const object_ptr back = testing::read_back(stream);
  const auto* read = dynamic_cast<InventoryObject*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->item(), item("GOLD_COIN"));
  EXPECT_EQ(read->count(), 5);
  EXPECT_EQ(read->dy(), -1);
  EXPECT_EQ(testing::record_of(back), stream);

  // The constructor that takes an item index has no flag parameter and sets -1.
  const pickup_ptr by_index(new InventoryObject(10, 20, item("RING_B"), 3, -2, 7));
  EXPECT_EQ(by_index->flag_id(), -1);
  const object_ptr again = testing::read_back(testing::record_of(by_index));
  EXPECT_EQ(testing::record_of(again), testing::record_of(by_index));

  // The new name is as long as the old one, so the length byte before it stays right and only the
  // lookup can fail.
  std::string renamed = stream;
  renamed.replace(renamed.find("GOLD_COIN"), 9, "GOLD_CAIN");
  try {
    testing::read_back(renamed);
    ADD_FAILURE() << "read";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal item name: 'GOLD_CAIN'");
  }
}

TEST_F(Pickup, CreateItemMakesOneWithItsFlagAndRefusesUnknownNames) {
  // The order is x, y, flag, name, count, dx, dy. The level flag is set as soon as the pickup is
  // made.
  const object_ptr made = actors().create_item(10, 20, 7, "AMULET", 2, 1, -3);
  const auto* p = dynamic_cast<InventoryObject*>(made.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->flag_id(), 7);
  EXPECT_EQ(p->item(), item("AMULET"));
  EXPECT_EQ(p->count(), 2);
  EXPECT_EQ(p->dx(), 1);
  EXPECT_EQ(p->dy(), -3);
  EXPECT_EQ(p->x(), 80);
  EXPECT_TRUE(game::level_flag(7));
  EXPECT_THROW(actors().create_item(10, 20, 8, "AMULETTE", 1, 0, 0), std::runtime_error);
  // Nothing was made, so no flag was set.
  EXPECT_FALSE(game::level_flag(8));
}

TEST_F(Pickup, AScriptsCreateItemPutsOneIntoTheWorld) {
  use_grid();
  // The script of DROPPER drops three coins at pixel x 100 with flag 4 and no speed.
  game_inventory().use(item("DROPPER"));
  const auto made = objects_of<InventoryObject>();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->item(), item("GOLD_COIN"));
  EXPECT_EQ(made[0]->count(), 3);
  EXPECT_EQ(made[0]->flag_id(), 4);
  EXPECT_EQ(made[0]->x(), 800);
  EXPECT_EQ(made[0]->dx(), 0);
  EXPECT_EQ(made[0]->dy(), 0);
}

}  // namespace
}  // namespace corvane::vantrel
