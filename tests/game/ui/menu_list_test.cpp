// Menu lists: their geometry, one tick of navigation at a time through the
// real input update, and what they draw.
#include "game/ui/menu_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/function.hpp>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ui/font_cache.hpp"
#include "game/ui/input.hpp"
#include "game/ui/sdl_guard.hpp"
#include "screen_bitmap.hpp"
#include "support/bitmap_region_recorder.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

// The height is 19 a row plus 2: three rows give 3 * 19 + 2 = 59, and an empty list 2. The width
// is that of the widest entry plus 16 for the cursor, which is all an empty list has.
TEST(MenuListGeometry, RowsAreAscentPlusDescentOfTheMenuFont) {
  testing::mount_ui_fixtures();
  const auto f = get_font("VeraSeBd.ttf", 16);
  EXPECT_EQ(f->ascent() + f->descent(), 19);
  EXPECT_EQ(menu_row_height(), 19);
  const menu_list three({"New game", "Load a much longer entry", "Quit"}, 0);
  EXPECT_EQ(three.height(), 59);
  EXPECT_EQ(three.width(), formatted_text("Load a much longer entry", 512, f).width() + 16);
  EXPECT_EQ(menu_list().width(), 16);
  EXPECT_EQ(menu_list().height(), 2);
}

// Each tick's events are pushed before the input update that reads them.
class MenuListStep : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::mount_ui_fixtures();
    testing::release_all_input();
    list = menu_list({"one", "two", "three"}, 0);
  }
  void TearDown() override { testing::release_all_input(); }


  // Returns what the list's step gives: 0 to go on, the selected index plus 1 on confirm, -1 on
  // cancel.
  int tick(std::initializer_list<SDL_Event> events = {}) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    Input::update(nullptr, false);
    return list.step();
  }
  // Held for one tick, released in the next.
  int press(int key) {
    // The result comes from the tick of the press. The second tick lets the key go, so pressing it
    // again counts as new; it also steps the list.
    const int r = tick({key_down(key)});
    tick({key_up(key)});
    return r;
  }

  sdl_guard sdl;
  menu_list list;
};

TEST_F(MenuListStep, UpAndDownWrapAround) {
  // From entry 0, up wraps to 2, the last of three, and down wraps back to 0.
  EXPECT_EQ(press(SDLK_UP), 0);
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(press(SDLK_DOWN), 0);
  EXPECT_EQ(list.selected, 0);
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  EXPECT_EQ(list.selected, 2);
  press(SDLK_DOWN);
  EXPECT_EQ(list.selected, 0);
}

TEST_F(MenuListStep, HeldDownMovesAtThePressAndEvery16Ticks) {
  // Ten entries leave room for three moves without wrapping, so the final index equals the number
  // of moves.
  list = menu_list(std::vector<std::string>(10, "entry"), 0);
  std::vector<int> moves;
  for (int t = 1; t <= 40; ++t) {
    const int before = list.selected;
    if (t == 1)
      tick({key_down(SDLK_DOWN)});
    else
      tick();
    if (list.selected != before) moves.push_back(t);
  }
  // Ticks count from 1 here, so the press is tick 1 and the repeats follow at 1 + 16 and 1 + 32.
  EXPECT_EQ(moves, (std::vector<int>{1, 17, 33}));
  EXPECT_EQ(list.selected, 3);
}

// Pressed and let go between two updates: the key is never held in any
// tick, and the cursor still moves one entry.
TEST_F(MenuListStep, ATapWithinOneTickMovesTheCursorOneEntry) {
  struct tap_case {
    int key, selected;
  };
  for (const tap_case& c : {tap_case{SDLK_DOWN, 1}, tap_case{SDLK_UP, 2}}) {
    list.selected = 0;
    EXPECT_EQ(tick({key_down(c.key), key_up(c.key)}), 0);
    EXPECT_EQ(list.selected, c.selected) << SDL_GetKeyName(c.key);
    // A further tick without events must not move the cursor again.
    tick();
    EXPECT_EQ(list.selected, c.selected) << SDL_GetKeyName(c.key);
  }
}

TEST_F(MenuListStep, ConfirmReportsTheSelectedEnabledEntryAndCancelGivesMinusOne) {
  // Entry 0 is reported as 1, because 0 already means that nothing was chosen.
  EXPECT_EQ(press(SDLK_SPACE), 1);
  EXPECT_EQ(press(SDLK_ESCAPE), -1);
  EXPECT_EQ(tick(), 0);
}

TEST_F(MenuListStep, ADisabledSelectedEntryIgnoresConfirm) {
  list = menu_list();
  list.add_text("on", true);
  list.add_text("off", false);
  list.selected = 1;
  EXPECT_EQ(press(SDLK_SPACE), 0);
  EXPECT_EQ(list.selected, 1);
}

TEST_F(MenuListStep, AnOnSelectEntryRunsOnEveryConfirmAndTheTickGoesOn) {
  int calls = 0;
  list = menu_list();
  list.add_text("toggle", [&] { ++calls; });
  list.add_text("other");
  // An entry with a function runs it and still gives 0, so the menu stays open.
  EXPECT_EQ(press(SDLK_SPACE), 0);
  EXPECT_EQ(press(SDLK_SPACE), 0);
  EXPECT_EQ(calls, 2);
  // The same tick still moves the selection.
  EXPECT_EQ(tick({key_down(SDLK_SPACE), key_down(SDLK_DOWN)}), 0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(list.selected, 1);
}

// With no entries there is nothing to confirm or wrap around, and the index stays 0. Cancel must
// still work, or such a menu could not be left.
TEST_F(MenuListStep, AnEmptyListActivatesAndMovesNothingButCancels) {
  list = menu_list();
  EXPECT_EQ(press(SDLK_SPACE), 0);
  EXPECT_EQ(press(SDLK_DOWN), 0);
  EXPECT_EQ(press(SDLK_UP), 0);
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(press(SDLK_ESCAPE), -1);
}

TEST_F(MenuListStep, ASelectedIndexOutsideTheListIsClamped) {
  // 7 is first brought back to 2, the last entry, and down then wraps to 0. Below, -4 becomes 0,
  // so confirm reports 1.
  list.selected = 7;
  EXPECT_EQ(press(SDLK_DOWN), 0);
  EXPECT_EQ(list.selected, 0);
  list.selected = -4;
  EXPECT_EQ(press(SDLK_SPACE), 1);
  EXPECT_EQ(list.selected, 0);
}

// Drawn at (100, 50) on a bare screen bitmap.
class MenuListDraw : public testing::ScreenBitmapTest {
 protected:
  void SetUp() override {
    ScreenBitmapTest::SetUp();
    testing::mount_ui_fixtures();
  }

  struct box {
    // Starts inside out, so the first matching pixel sets all four edges. If none matches it stays
    // that way and equals no real box.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool operator==(const box&) const = default;
  };
  // Where pixels of the colour are, or are not.
  box bounds(bool (*keep)(quorvellis::color)) const {
    // Skips transparent pixels and drops the alpha byte, so `keep` compares plain RGB values.
    box b;
    for (int y = 0; y < screen.size().y; ++y)
      for (int x = 0; x < screen.size().x; ++x)
        if (screen.pixel(x, y) != quorvellis::transparent_color && keep(screen.pixel(x, y) & 0x00ffffffu)) {
          b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
    return b;
  }
};


TEST_F(MenuListDraw, TheCursorIsOnePixelBelowTheSelectedRowAndTheEntriesRightOfIt) {
  menu_list list({"first", "second", "third"}, 2);
  list.draw(100, 50);
  // Row 2 starts at 50 + 2 * 19 = 88 and the cursor one pixel lower, at 89. It is 16 pixels
  // square, so its last pixels are at 115 and 104.
  EXPECT_EQ(bounds([](quorvellis::color c) { return c == testing::cursor_colour; }), (box{100, 89, 115, 104}));
  const box text = bounds([](quorvellis::color c) { return c != testing::cursor_colour; });
  EXPECT_GE(text.x0, 116);
  EXPECT_GE(text.y0, 50);
  EXPECT_LT(text.y1, 50 + 3 * 19);
}

// Read from the glyph draws, not from pixels: each row's glyphs all carry
// its entry's colour, opaque.
TEST_F(MenuListDraw, EntriesAreAmberWhiteWhenSelectedAndGreyWhenDisabled) {
  constexpr quorvellis::color amber = 0xffc000, white = 0xffffff, grey = 0x808080, light_grey = 0xc0c0c0;
  struct drawn {
    int selected;
    std::vector<quorvellis::color> rows;
  };
  // Being selected brightens a disabled entry to light grey, not to white, so it still looks
  // disabled.
  for (const drawn& d : {drawn{0, {white, amber, grey}}, drawn{1, {amber, white, grey}},
                         drawn{2, {amber, amber, light_grey}}}) {
    menu_list list;
    list.add_text("Enabled");
    list.add_text("Also enabled");
    list.add_text("Disabled", false);
    list.selected = d.selected;
    testing::bitmap_region_recorder recorder;
    list.draw(100, 50);
    std::vector<std::set<quorvellis::color>> found(d.rows.size());
    for (const bitmap_region_call& call : recorder.calls) {
      // Recorded positions are in 1/256 pixels, and the entries begin 16 pixels right of x = 100.
      if (call.dst_x < 116 * 256) continue;  // the cursor's column
      EXPECT_EQ(call.alpha, 0xff);
      // Undoes the layout: a glyph drawn at y = 70 gives (70 - 50) / 19 = 1, the second row.
      const auto row = static_cast<std::size_t>((call.dst_y / 256 - 50) / menu_row_height());
      ASSERT_LT(row, found.size());
      found[row].insert(call.multiply);
    }
    for (std::size_t row = 0; row < d.rows.size(); ++row)
      EXPECT_EQ(found[row], std::set<quorvellis::color>{d.rows[row]}) << "selected " << d.selected << ", row " << row;
  }
}

TEST_F(MenuListDraw, ADynamicEntryAsksForItsTextAndStateOnEveryDraw) {
  int texts = 0, predicates = 0;
  bool on = true;
  auto* item = new dynamic_text_menu_item(
      [&] {
        ++texts;
        return std::string("MW");
      },
      [&] {
        ++predicates;
        return on;
      },
      5);
  menu_list list;
  list.add(item);
  list.add_text("other");
  list.selected = 1;
  // The width comes from the 5 passed in, 5 * 16 = 80, without asking for the text; the counts
  // below would otherwise exceed the two draws.
  EXPECT_EQ(item->width(), 80);
  list.draw(100, 50);
  on = false;
  list.draw(100, 50);
  EXPECT_EQ(texts, 2);
  EXPECT_EQ(predicates, 2);
}

TEST_F(MenuListDraw, ADynamicEntryWithAnEmptyFunctionThrowsWhenAsked) {
  // An empty function is accepted by the constructor; boost throws when it is called.
  dynamic_text_menu_item no_text({}, [] { return true; }, 1);
  EXPECT_THROW(no_text.draw(0, 0, 0), boost::bad_function_call);
  dynamic_text_menu_item no_state([] { return std::string("x"); }, {}, 1);
  EXPECT_THROW(no_state.enabled(), boost::bad_function_call);
}

}  // namespace
}  // namespace corvane::vantrel
