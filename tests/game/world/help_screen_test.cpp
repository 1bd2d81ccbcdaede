// The help screen: its pages, paging and closing tick by tick, and the
// frames it draws through the run loop (5 ms frames, 20 ms ticks).
#include "game/world/help_screen.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/software_screen.hpp"
#include "support/tile_content.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_harness.hpp"
#include "help_pictures.hpp"

namespace corvane::vantrel {
namespace {

// Text is drawn with shaded glyphs, so its pixels are told by the channels
// they light: each of red, green and blue bright (1) or dark (0).
struct tone {
  bool red, green, blue;
  bool matches(quorvellis::color c) const {
    const auto fits = [](unsigned channel, bool bright) { return bright ? channel >= 0x80 : channel < 0x40; };
    return fits((c >> 16) & 0xff, red) && fits((c >> 8) & 0xff, green) && fits(c & 0xff, blue);
  }
};
constexpr tone white{true, true, true};
constexpr tone yellow{true, true, false};
constexpr tone cyan{false, true, true};

using testing::help_picture_sets;

std::string text_of(const formatted_text& t) {
  std::string s;
  for (const formatted_text::line& l : t.lines()) {
    if (!s.empty()) s += '\n';
    for (const formatted_text::run& r : l) s += r.text;
  }
  return s;
}

class HelpScreen : public testing::SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    testing::put_help_pictures(pictures);
    Input::reset();
  }
  void TearDown() override {
    Input::reset();
    SoftwareScreenTest::TearDown();
  }

  // One tick of input as the step sees it: these actions went down this
  // tick, those are down now.
  static int tick(HelpInteraction& help, std::initializer_list<int> pressed, std::initializer_list<int> held) {
    Input::reset();
    for (const int a : pressed) Input::player_state.pressed[a] = true;
    for (const int a : held) Input::player_state.held[a] = true;
    return help.step();
  }

  // Held at the given update of the run, released at the next.
  void press(int update, int key) {
    events.at[update].push_back(testing::key_down(key));
    events.at[update + 1].push_back(testing::key_up(key));
  }
  // The frame drawn after that many ticks of the next run.
  void capture_after(int ticks) {
    const int start = seams::finished_input_updates;
    clock.on_frame = [this, start, ticks] {
      if (!clock.captured && seams::finished_input_updates - start == ticks) clock.capture_next = true;
    };
  }
  quorvellis::color at(int x, int y) const { return clock.captured->pixel(x, y) & 0x00ffffffu; }
  // Whether some pixel of the rectangle has that tone.
  bool shows(tone t, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (t.matches(at(x, y))) return true;
    return false;
  }

  testing::tile_content pictures;
  testing::manual_clock clock;
  testing::scripted_events events;
};

TEST_F(HelpScreen, HasSixPagesUnderTheirTitles) {
  const HelpInteraction help(0);
  std::vector<std::string> titles;
  for (const help_page& p : help.pages()) titles.push_back(text_of(p.title));
  EXPECT_EQ(titles, (std::vector<std::string>{"Basic Controls", "More controls", "Inventory (1/2)",
                                              "Inventory (2/2)", "Life and Mana", "Credits"}));
  const help_page& first = help.pages()[0];
  ASSERT_EQ(first.paragraphs.size(), 5u);
  ASSERT_EQ(first.pictures.size(), 5u);
  EXPECT_EQ(first.paragraphs[1].x, 96);
  EXPECT_EQ(first.paragraphs[1].y, 128);
  EXPECT_EQ(first.pictures[2].tile.tileset, "doziz_ilvar_stand");
  EXPECT_EQ(first.pictures[2].tile.index, 4);
  // The braced key names became cyan runs, the rest stays the draw colour.
  const formatted_text::line& line = first.paragraphs[0].text.lines().at(0);
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(line[0].text, "Press ");
  EXPECT_EQ(line[0].colour, formatted_text::draw_colour);
  EXPECT_EQ(line[1].text, "left");
  EXPECT_EQ(line[1].colour, 0x00ffff);
}

TEST_F(HelpScreen, PagesWrapBothWaysAndOppositeKeysCancel) {
  struct paging_case {
    const char* what;
    int from;
    std::initializer_list<int> pressed;
    int to;
  };
  for (const paging_case& c : {
           paging_case{"left on the first", 0, {action_left}, 5},
           paging_case{"up on the first", 0, {action_up}, 5},
           paging_case{"right on the last", 5, {action_right}, 0},
           paging_case{"down", 2, {action_down}, 3},
           paging_case{"up and down", 3, {action_up, action_down}, 3},
           paging_case{"left and right", 0, {action_left, action_right}, 0},
           paging_case{"a key no page key", 1, {action_fire}, 1},
       }) {
    HelpInteraction help(c.from);
    EXPECT_EQ(tick(help, c.pressed, c.pressed), 0) << c.what;
    EXPECT_EQ(help.page(), c.to) << c.what;
  }
}

TEST_F(HelpScreen, AMenuPressClosesOnTheFirstTickTheKeyIsUp) {
  HelpInteraction held_down(0);
  EXPECT_EQ(tick(held_down, {action_menu}, {action_menu}), 0);
  EXPECT_EQ(tick(held_down, {}, {action_menu}), 0);
  EXPECT_EQ(tick(held_down, {action_right}, {action_menu, action_right}), 0);
  EXPECT_EQ(held_down.page(), 1);
  EXPECT_EQ(tick(held_down, {action_right}, {action_right}), 1);
  EXPECT_EQ(held_down.page(), 1) << "closing comes before paging";

  HelpInteraction tapped(0);
  EXPECT_EQ(tick(tapped, {action_menu}, {}), 1);

  HelpInteraction never_pressed(0);
  EXPECT_EQ(tick(never_pressed, {}, {}), 0);
  EXPECT_EQ(tick(never_pressed, {}, {action_menu}), 0);
  EXPECT_EQ(tick(never_pressed, {}, {}), 0);
}

TEST_F(HelpScreen, TheFirstPageIsDrawnInAFrameWithItsCounter) {
  capture_after(1);
  press(2, SDLK_ESCAPE);
  show_help(0);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "world-help-page1.png");

  // The frame's top-left corner and its black inside.
  EXPECT_EQ(at(0, 0), testing::border_colours[0][2] & 0x00ffffffu);
  EXPECT_EQ(at(12, 12), 0x000000u);
  // The title centred near the top, the texts yellow with cyan key names.
  EXPECT_TRUE(shows(white, 260, 16, 380, 40));
  EXPECT_FALSE(shows(white, 16, 16, 200, 40));
  EXPECT_TRUE(shows(yellow, 16, 48, 528, 68));
  EXPECT_TRUE(shows(cyan, 16, 48, 528, 68));
  // Pictures over the texts, at their places.
  EXPECT_EQ(at(544, 48), help_picture_sets[0].colour);
  EXPECT_EQ(at(16 + 47, 128 + 63), help_picture_sets[1].colour);
  EXPECT_EQ(at(544, 368), help_picture_sets[2].colour);
  // "Page 1 of 6" from x = 448.
  EXPECT_TRUE(shows(white, 448, 448, 470, 470));
  EXPECT_FALSE(shows(white, 400, 440, 448, 472));
}

TEST_F(HelpScreen, LeftOnTheFirstPageShowsTheCredits) {
  press(0, SDLK_LEFT);
  capture_after(3);
  press(4, SDLK_ESCAPE);
  show_help(0);
  ASSERT_TRUE(clock.captured);
  testing::write_frame_png(*clock.captured, "world-help-page6.png");

  // No pictures on the credits; its counter has as many characters.
  EXPECT_NE(at(544, 48), help_picture_sets[0].colour);
  EXPECT_TRUE(shows(cyan, 16, 48, 624, 68));
  EXPECT_TRUE(shows(white, 448, 448, 470, 470));
  EXPECT_FALSE(shows(white, 400, 440, 448, 472));
}

TEST_F(HelpScreen, AHeldMenuKeyKeepsTheScreenOpenUntilReleased) {
  events.at[1].push_back(testing::key_down(SDLK_ESCAPE));
  events.at[6].push_back(testing::key_up(SDLK_ESCAPE));
  const int start = seams::finished_input_updates;
  show_help(0);
  EXPECT_EQ(seams::finished_input_updates - start, 7);
}

}  // namespace
}  // namespace corvane::vantrel
