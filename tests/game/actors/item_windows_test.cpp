// The inventory, shop and free-item windows stepped and drawn directly:
// the cursor over the grid, closing, what fire does in each window, and
// where the cells, the description and the money line are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/free_item_window.hpp"
#include "game/actors/inventory_window.hpp"
#include "game/actors/item_data.hpp"
#include "game/actors/shop_windows.hpp"
#include "game/script/deserializer.hpp"
#include "game/script/serializer.hpp"
#include "item_window_fixture.hpp"

namespace corvane::vantrel {
namespace {

using testing::fire_key;
using testing::inventory_key;
using testing::jump_key;
using testing::key_down;
using testing::key_up;
using testing::menu_key;

class ItemWindows : public testing::ItemWindowTest {
 protected:
  static int gold() { return inv().count(item("GOLD_COIN")); }
  static void carry(const std::string& name, int n) { inv().add(item(name), n); }
  // Which of the x positions are lit on row y.
  std::vector<bool> lit_row(int y, const std::vector<int>& xs) const {
    std::vector<bool> out;
    for (int x : xs) out.push_back(lit(x, y));
    return out;
  }
};

TEST_F(ItemWindows, TheCursorWrapsOverEveryCellOfTheGrid) {
  BuyMenu window(inv(), std::vector<int>(17, item("GEM")));
  ASSERT_EQ(window.rows(), 2);
  EXPECT_EQ(window.window_height(), 104);
  struct move {
    int from, key, to;
  };
  // Up from the top row lands in the first column of the last row; down
  // from the last row keeps the column.
  for (const move m : {move{0, SDLK_LEFT, 31}, move{31, SDLK_RIGHT, 0}, move{5, SDLK_UP, 16}, move{16, SDLK_UP, 0},
                       move{20, SDLK_DOWN, 4}, move{3, SDLK_DOWN, 19}, move{17, SDLK_LEFT, 16},
                       move{30, SDLK_RIGHT, 31}}) {
    window.selected = m.from;
    press(window, m.key);
    EXPECT_EQ(window.selected, m.to) << m.from << " key " << m.key;
  }
}

// Pressed and let go between two updates, a key is never held; the grid
// windows (inventory, shop and free items share this step) still take it.
TEST_F(ItemWindows, ATapWithinOneTickMovesTheCursorOnceAndATappedCancelCloses) {
  BuyMenu window(inv(), std::vector<int>(17, item("GEM")));
  struct move {
    int from, key, to;
  };
  for (const move m : {move{0, SDLK_LEFT, 31}, move{31, SDLK_RIGHT, 0}, move{5, SDLK_UP, 16}, move{3, SDLK_DOWN, 19}}) {
    window.selected = m.from;
    EXPECT_EQ(step(window, {key_down(m.key), key_up(m.key)}), 0);
    EXPECT_EQ(step(window), 0);
    EXPECT_EQ(window.selected, m.to) << m.from << " key " << m.key;
  }
  for (const int cancel : {menu_key, jump_key}) {
    EXPECT_EQ(step(window, {key_down(cancel), key_up(cancel)}), 1) << cancel;
    EXPECT_EQ(step(window), 0) << cancel;
  }
}

TEST_F(ItemWindows, AnEmptyGridIsFortyPixelsHighAndItsCursorStaysInOneRow) {
  BuyMenu window(inv(), {});
  EXPECT_EQ(window.rows(), 0);
  EXPECT_EQ(window.window_height(), 40);
  struct move {
    int from, key, to;
  };
  for (const move m : {move{0, SDLK_LEFT, 15}, move{15, SDLK_RIGHT, 0}, move{0, SDLK_UP, 0}, move{7, SDLK_DOWN, 7}}) {
    window.selected = m.from;
    press(window, m.key);
    EXPECT_EQ(window.selected, m.to) << m.from << " key " << m.key;
  }
  EXPECT_EQ(press(window, fire_key), 0);
}

TEST_F(ItemWindows, AHeldCursorKeyRepeatsEverySixteenTicksAndOpposedKeysCancel) {
  BuyMenu window(inv(), std::vector<int>(17, item("GEM")));
  window.selected = 20;
  step(window, {key_down(SDLK_LEFT)});
  EXPECT_EQ(window.selected, 19);
  std::vector<int> moved_at;
  for (int t = 1; t <= 32; ++t) {
    const int before = window.selected;
    step(window);
    if (window.selected != before) moved_at.push_back(t);
  }
  EXPECT_EQ(moved_at, (std::vector<int>{16, 32}));
  step(window, {key_up(SDLK_LEFT)});
  // Both ways at once: the axis is 0, so neither moves.
  const int before = window.selected;
  step(window, {key_down(SDLK_LEFT), key_down(SDLK_RIGHT)});
  EXPECT_EQ(window.selected, before);
}

TEST_F(ItemWindows, CancelHeldOrTheInventoryKeyClosesBeforeFireActs) {
  FreeItemCheatMenu window(inv());
  const int coin = item("GOLD_COIN");
  EXPECT_EQ(step(window, {key_down(fire_key), key_down(jump_key)}), 1);
  EXPECT_EQ(inv().count(coin), 0);
  testing::release_all_input();
  EXPECT_EQ(step(window, {key_down(fire_key), key_down(inventory_key)}), 1);
  EXPECT_EQ(inv().count(coin), 0);
  testing::release_all_input();
  // Held, not only pressed.
  EXPECT_EQ(step(window, {key_down(menu_key)}), 1);
  EXPECT_EQ(step(window), 1);
  testing::release_all_input();
  EXPECT_EQ(press(window, fire_key), 0);
  EXPECT_EQ(press(window, fire_key), 0);
  EXPECT_EQ(inv().count(coin), 2);
  EXPECT_EQ(window.ticks, 8);
}

TEST_F(ItemWindows, TheFreeItemWindowListsTheWholeTableAndPutsOnWhatFits) {
  FreeItemCheatMenu window(inv());
  EXPECT_EQ(window.count(), item_count());
  EXPECT_EQ(window.rows(), (item_count() + 15) / 16);
  window.selected = item("AMULET");
  press(window, fire_key);
  EXPECT_EQ(inv().count(item("AMULET")), 1);
  EXPECT_TRUE(inv().equipped(item("AMULET")));
  // Items without a picture show their count only.
  draw(window);
  const int dud = item("DUD");
  EXPECT_TRUE(lit(cell_x(dud) + 20, cell_y(dud) + 25));
}

TEST_F(ItemWindows, BuyingNeedsTheWholePriceAndPutsTheItemOnWhenItsPlaceIsFree) {
  BuyMenu window(inv(), {item("HEALING_POTION"), item("GEM")});
  window.selected = 1;
  carry("GOLD_COIN", 2);
  EXPECT_EQ(press(window, fire_key), 0);
  EXPECT_EQ(gold(), 2);
  EXPECT_EQ(inv().count(item("GEM")), 0);
  carry("GOLD_COIN", 1);
  EXPECT_EQ(press(window, fire_key), 0);
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(inv().count(item("GEM")), 1);
  EXPECT_TRUE(inv().equipped(item("GEM")));
  // A second one is bought, but the neck is taken by the first.
  carry("GOLD_COIN", 3);
  press(window, fire_key);
  EXPECT_EQ(inv().count(item("GEM")), 2);
  EXPECT_EQ(gold(), 0);
}

TEST_F(ItemWindows, SellingPaysHalfTheValueAndASoldOutCellStaysBlank) {
  carry("GOLD_COIN", 5);
  carry("HEALING_POTION", 1);
  carry("GEM", 2);
  carry("RING_A", 1);  // no value: not for sale
  inv().equip(item("GEM"));
  SellMenu window(inv());
  ASSERT_EQ(window.items(), (std::vector<int>{item("GOLD_COIN"), item("HEALING_POTION"), item("GEM")}));
  press(window, fire_key);  // a coin of value 1 fetches 0
  EXPECT_EQ(gold(), 4);
  window.selected = 2;
  press(window, fire_key);  // value 3 fetches 1
  EXPECT_EQ(gold(), 5);
  EXPECT_TRUE(inv().equipped(item("GEM")));
  press(window, fire_key);  // the last one comes off first
  EXPECT_EQ(gold(), 6);
  EXPECT_EQ(inv().count(item("GEM")), 0);
  EXPECT_FALSE(inv().equipped(item("GEM")));
  EXPECT_EQ(press(window, fire_key), 0);
  EXPECT_EQ(gold(), 6);
  EXPECT_EQ(window.count(), 3);
  // Blank but for the cursor; its neighbour still shows its icon.
  draw(window);
  EXPECT_TRUE(lit(cell_x(2), cell_y(2)));
  EXPECT_EQ(screen.pixel(cell_x(2) + 9, cell_y(2) + 9) & 0x00ffffff, 0u);
  EXPECT_EQ(screen.pixel(cell_x(1) + 9, cell_y(1) + 9), testing::item_tile_colour(1));
}

TEST_F(ItemWindows, ADebtIsNeitherSoldNorUsed) {
  carry("GEM", -3);
  carry("HEALING_POTION", -3);
  SellMenu sell(inv());
  ASSERT_EQ(sell.items(), (std::vector<int>{item("HEALING_POTION"), item("GEM")}));
  press(sell, fire_key);
  sell.selected = 1;
  press(sell, fire_key);
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(inv().count(item("GEM")), -3);
  EXPECT_EQ(inv().count(item("HEALING_POTION")), -3);

  InventoryMenu inventory_window(inv());
  EXPECT_EQ(press(inventory_window, fire_key), 0);
  EXPECT_EQ(game::game_variable("used"), 0);
}

TEST_F(ItemWindows, TheFundsLineSitsUnderTheGridOnlyInTheShops) {
  carry("GOLD_COIN", 12);
  BuyMenu buy(inv(), {item("GEM")});
  draw(buy);
  // "Current funds: 12" from (x + 4, y + 32 + 4): spaces at 7 and 14.
  const int y = origin_y + 32 + 4;
  std::vector<int> xs;
  for (int i = 0; i < 18; ++i) xs.push_back(origin_x + 4 + 8 * i + 4);
  std::vector<bool> expected(18, true);
  expected[7] = expected[14] = expected[17] = false;
  EXPECT_EQ(lit_row(y + 3, xs), expected);
  EXPECT_FALSE(lit(origin_x + 3, y + 3));
  EXPECT_FALSE(lit(origin_x + 4, y - 1));

  InventoryMenu inventory_window(inv());
  draw(inventory_window);
  for (int px = origin_x; px < origin_x + 512; ++px) ASSERT_FALSE(lit(px, y + 3)) << px;
}

TEST_F(ItemWindows, TheDescriptionShowsOnlyOnADrawnEntry) {
  carry("GOLD_COIN", 1);
  carry("GEM", 1);
  SellMenu window(inv());
  window.selected = 1;
  // 83 characters wrap into two lines at the last space that fits 63.
  const auto lines = [&] {
    draw(window);
    const int y = origin_y + 32 + 12;
    return std::vector<bool>{lit(origin_x + 4, y), lit(origin_x + 4, y + 8), lit(origin_x + 4, y + 16),
                             lit(origin_x + 4 + 8 * 56 + 4, y + 4), lit(origin_x + 4 + 8 * 62 + 4, y + 4)};
  };
  // The first line ends with "in the", at column 58.
  EXPECT_EQ(lines(), (std::vector<bool>{true, true, false, true, false}));
  window.selected = 5;  // an empty cell
  EXPECT_EQ(lines(), (std::vector<bool>(5, false)));
  window.selected = 1;
  press(window, fire_key);
  EXPECT_EQ(lines(), (std::vector<bool>(5, false)));
  window.selected = 0;
  EXPECT_EQ(lines()[0], true);  // "Money"
}

TEST_F(ItemWindows, CellsCenterTheIconAtTheTickAndRightAlignNumbers) {
  // A count from a savegame may lie above what adding allows.
  std::string stream;
  {
    serializer out(stream, "test");
    out.write_int(2).write_string("HEALING_POTION").write_int(42).write_byte(0);
    out.write_string("GEM").write_int(1234).write_byte(0).write_string("");
  }
  deserializer in(stream, "test");
  read_inventory(in, inv());
  FreeItemCheatMenu window(inv());
  for (int t = 0; t < 7; ++t) step(window);
  draw(window);
  const int gem = item("GEM");
  EXPECT_EQ(screen.pixel(cell_x(gem) + 8, cell_y(gem) + 8), testing::item_frame_colour(7));
  EXPECT_EQ(screen.pixel(cell_x(gem) + 23, cell_y(gem) + 19), testing::item_frame_colour(7));
  EXPECT_EQ(screen.pixel(cell_x(gem) + 7, cell_y(gem) + 8) & 0x00ffffff, 0u);
  // Numbers from (x + 4, y + 20): "  0", " 42", "1234" (over the next cell).
  const auto glyphs_lit = [&](int cell) {
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) xs.push_back(cell_x(cell) + 4 + 8 * i + 4);
    return lit_row(cell_y(cell) + 25, xs);
  };
  EXPECT_EQ(glyphs_lit(item("GOLD_COIN")), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(glyphs_lit(item("HEALING_POTION")), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(glyphs_lit(gem), (std::vector<bool>{true, true, true, true}));
}

TEST_F(ItemWindows, ShopCellsShowThePriceEndingAtTheRightEdge) {
  carry("GEM", 2);
  BuyMenu buy(inv(), {item("HEALING_POTION"), item("GEM")});
  SellMenu sell(inv());
  draw(buy);
  // "$20" and "$3" from (x + 32 - 8 L, y + 12); the counts "  0" and "  2".
  EXPECT_EQ(lit_row(cell_y(0) + 13, {cell_x(0) + 7, cell_x(0) + 9, cell_x(0) + 31, cell_x(1) + 0}),
            (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(lit_row(cell_y(1) + 13, {cell_x(1) + 15, cell_x(1) + 17}), (std::vector<bool>{false, true}));
  EXPECT_TRUE(lit(cell_x(0) + 22, cell_y(0) + 25));
  draw(sell);
  // Half of 3 is "$1"; a count of 2 is shown, a count of 1 would not be.
  EXPECT_EQ(lit_row(cell_y(0) + 13, {cell_x(0) + 15, cell_x(0) + 17}), (std::vector<bool>{false, true}));
  EXPECT_TRUE(lit(cell_x(0) + 22, cell_y(0) + 25));
}

class InventoryWindow : public ItemWindows {};

TEST_F(InventoryWindow, AUseThatSaysTrueClosesTheWindow) {
  carry("GOLD_COIN", 3);
  carry("HEALING_POTION", 2);
  InventoryMenu window(inv());
  ASSERT_EQ(window.items(), (std::vector<int>{item("GOLD_COIN"), item("HEALING_POTION")}));
  press(window, SDLK_RIGHT);
  EXPECT_EQ(press(window, fire_key), 1);
  EXPECT_EQ(game::game_variable("used"), 1);
}

TEST_F(InventoryWindow, AUseThatTookTheLastOneMovesTheCursorToTheNextCarriedItem) {
  struct case_ {
    const char* what;
    std::vector<std::string> carried;  // in index order, one each
    std::vector<std::string> left;
    int cursor;
  };
  for (const case_& c : {case_{"next item", {"GOLD_COIN", "SCROLL", "GEM"}, {"GOLD_COIN", "GEM"}, 1},
                         case_{"none after it", {"GOLD_COIN", "CHARM_B", "SCROLL"}, {"GOLD_COIN", "CHARM_B"}, 1},
                         case_{"nothing left", {"SCROLL"}, {}, 0}}) {
    SCOPED_TRACE(c.what);
    new_game_inventory();
    for (const std::string& name : c.carried) carry(name, 1);
    InventoryMenu window(inv());
    while (window.items()[static_cast<std::size_t>(window.selected)] != item("SCROLL")) press(window, SDLK_RIGHT);
    EXPECT_EQ(press(window, fire_key), 0);
    std::vector<int> left;
    for (const std::string& name : c.left) left.push_back(item(name));
    EXPECT_EQ(window.items(), left);
    EXPECT_EQ(window.selected, c.cursor);
    EXPECT_EQ(window.rows(), 1);
  }
}

TEST_F(InventoryWindow, WearablesGoOnAndOffAndCarryTheirLetter) {
  for (const char* name : {"RING_A", "RING_B", "AMULET", "CHARM_B"}) carry(name, 1);
  carry("RING_C", 3);
  InventoryMenu window(inv());
  // RING_A, RING_B, RING_C, CHARM_B, AMULET in index order.
  press(window, fire_key);
  press(window, SDLK_RIGHT);
  press(window, fire_key);
  press(window, SDLK_RIGHT);
  press(window, SDLK_RIGHT);
  press(window, SDLK_RIGHT);
  press(window, fire_key);
  EXPECT_EQ(window.selected, 4);
  EXPECT_EQ(window.count(), 5);
  EXPECT_EQ(worn_marker(inv(), item("RING_B")), 'R');
  EXPECT_EQ(worn_marker(inv(), item("RING_A")), 'L');
  EXPECT_EQ(worn_marker(inv(), item("AMULET")), 'E');
  EXPECT_EQ(worn_marker(inv(), item("RING_C")), 0);
  draw(window);
  // The letter at (x + 20, y + 12), right of the icon; the count only
  // above 1.
  EXPECT_EQ(lit_row(cell_y(0) + 14, {cell_x(0) + 25, cell_x(1) + 25, cell_x(2) + 25, cell_x(3) + 25, cell_x(4) + 25}),
            (std::vector<bool>{true, true, false, false, true}));
  EXPECT_EQ(lit_row(cell_y(0) + 25, {cell_x(0) + 22, cell_x(2) + 22}), (std::vector<bool>{false, true}));
  press(window, fire_key);
  EXPECT_FALSE(inv().equipped(item("AMULET")));
}

}  // namespace
}  // namespace corvane::vantrel
