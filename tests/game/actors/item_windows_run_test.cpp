// The inventory, shop and free-item windows as the game opens them: through
// the actors' interface, pulled down on the real run loop, driven by
// scripted keys (5 ms frames, 20 ms ticks). Frames are written as PNGs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/actors/item_data.hpp"
#include "game/ui/box_text.hpp"
#include "game/ui/input.hpp"
#include "game/world/actor_services.hpp"
#include "game/world/game_loop.hpp"
#include "item_fixture.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_fixtures.hpp"
#include "support/world/world_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::border_colours;

// Keys go in once the pulldown has slid in and started taking them.
constexpr int settled = 60;

class ItemWindowRuns : public testing::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    testing::mount_ui_fixtures();
    start = input.events.update_now();
  }

  // Pressed at that many ticks after the window was asked for.
  void press(int action, int tick) { input.press(action, start + tick); }
  // The frame presented once that many ticks have run.
  void capture_at(int tick) {
    input.clock.on_frame = [this, tick] {
      if (!input.clock.captured && input.events.update_now() >= start + tick) input.clock.capture_next = true;
    };
  }
  quorvellis::color at(int x, int y) const { return input.clock.captured->pixel(x, y) & 0x00ffffff; }

  // A pulldown slides down by 8 pixels a tick from above the screen and
  // rests on the first step at or below the centre.
  static int resting_y(int height) {
    int y = -height;
    while (y < (480 - height) / 2) y += 8;
    return y;
  }
  // The window frame's outer corners at content (64, y), 512 x height.
  void expect_window(int height) const {
    const int y = resting_y(height);
    EXPECT_EQ(at(64 - 8, y - 8), border_colours[0][2]);
    EXPECT_EQ(at(64 + 512, y + height), border_colours[0][4]);
    EXPECT_EQ(at(64 - 9, y - 9), 0u);
  }
  static int gold() { return inv().count(item("GOLD_COIN")); }

  testing::world_screen screen;
  testing::scripted_input input;
  int start = 0;
};

TEST_F(ItemWindowRuns, TheInventoryKeyOfTheGameOpensTheWindowOverTheCarriedItems) {
  for (const char* name : {"GOLD_COIN", "HEALING_POTION", "RING_A", "FIRE_MAGIC", "AMULET", "GEM"})
    inv().add(item(name), 1);
  inv().add(item("GOLD_COIN"), 1499);
  inv().add(item("HEALING_POTION"), 2);
  for (const char* name : {"RING_A", "FIRE_MAGIC", "GEM"}) inv().equip(item(name));
  game::current().life = 10;
  // Onto the gem, to read its description; then back to the potion, whose
  // use says true.
  for (int i = 0; i < 5; ++i) press(action_right, settled + 4 * i);
  capture_at(settled + 24);
  for (int i = 0; i < 4; ++i) press(action_left, settled + 28 + 4 * i);
  press(action_fire, settled + 48);
  Input::reset();
  Input::player_state.pressed[action_inventory] = Input::player_state.held[action_inventory] = true;
  game::handle_menus_and_keys();
  EXPECT_EQ(game::game_variable("used"), 1);
  ASSERT_TRUE(input.clock.captured);
  expect_window(32 + 40);
  testing::write_frame_png(*input.clock.captured, "inventory_window.png");
  game::current().life = 0;
}

TEST_F(ItemWindowRuns, TheBuyWindowSellsUntilItIsClosed) {
  inv().add(item("GOLD_COIN"), 25);
  press(action_fire, settled);  // the potion, for 20
  press(action_right, settled + 4);
  press(action_fire, settled + 8);  // the gem, for 3, put on
  press(action_fire, settled + 12);  // one coin short
  capture_at(settled + 16);
  press(action_menu, settled + 20);
  actors().run_buy_menu({"HEALING_POTION", "GEM", "RING_A", "SCROLL", "HEALING_POTION"});
  EXPECT_EQ(gold(), 2);
  EXPECT_EQ(inv().count(item("HEALING_POTION")), 1);
  EXPECT_EQ(inv().count(item("GEM")), 1);
  EXPECT_TRUE(inv().equipped(item("GEM")));
  ASSERT_TRUE(input.clock.captured);
  expect_window(32 + 40);
  testing::write_frame_png(*input.clock.captured, "buy_window.png");
}

TEST_F(ItemWindowRuns, ARingAlreadyCarriedIsNotSoldAgain) {
  const std::string message = "You already have one and there's no point in buying another.";
  inv().add(item("GOLD_COIN"), 10);
  inv().add(item("RING_B"), 1);
  press(action_fire, settled);
  capture_at(settled + 6);
  press(action_jump, settled + 10);  // closes the text box
  press(action_menu, settled + 20);  // closes the shop
  actors().run_buy_menu({"RING_B"});
  EXPECT_EQ(gold(), 10);
  EXPECT_EQ(inv().count(item("RING_B")), 1);
  ASSERT_TRUE(input.clock.captured);
  const formatted_text text = layout_box_text(message);
  EXPECT_EQ(at((640 - text.width()) / 2 - 8, (480 - text.height()) / 2 - 8), border_colours[0][2]);
}

TEST_F(ItemWindowRuns, TheSellWindowOpensOnlyOverSomethingToSell) {
  inv().add(item("RING_A"), 1);
  inv().add(item("FIRE_MAGIC"), 1);
  EXPECT_FALSE(actors().run_sell_menu());
  EXPECT_EQ(input.clock.frames, 0);

  inv().add(item("HEALING_POTION"), 1);
  inv().add(item("GEM"), 3);
  inv().add(item("SCROLL"), 17);
  press(action_fire, settled);  // the potion, for 10
  press(action_right, settled + 4);
  press(action_right, settled + 8);
  press(action_fire, settled + 12);  // a gem, for 1
  capture_at(settled + 16);
  press(action_menu, settled + 20);
  EXPECT_TRUE(actors().run_sell_menu());
  EXPECT_EQ(gold(), 11);
  EXPECT_EQ(inv().count(item("HEALING_POTION")), 0);
  EXPECT_EQ(inv().count(item("GEM")), 2);
  ASSERT_TRUE(input.clock.captured);
  expect_window(32 + 40);
  testing::write_frame_png(*input.clock.captured, "sell_window.png");
}

TEST_F(ItemWindowRuns, AnUnknownWareIsRefusedBeforeAnyWindow) {
  try {
    actors().run_buy_menu({"GEM", "NOPE"});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Illegal item name: 'NOPE'");
  }
  EXPECT_EQ(input.clock.frames, 0);
}

TEST_F(ItemWindowRuns, TheFreeItemWindowHandsOutOneMoreOnEachFire) {
  // Down once per row wraps back to cell 0, the coin.
  const int rows = (item_count() + 15) / 16;
  int tick = settled;
  for (int r = 0; r < rows; ++r, tick += 4) press(action_down, tick);
  press(action_fire, tick);
  press(action_fire, tick + 4);
  capture_at(tick + 8);
  press(action_inventory, tick + 12);
  actors().run_free_item_cheat_menu();
  EXPECT_EQ(gold(), 2);
  ASSERT_TRUE(input.clock.captured);
  expect_window(32 * rows + 40);
  testing::write_frame_png(*input.clock.captured, "free_item_window.png");
}

}  // namespace
}  // namespace corvane::vantrel
