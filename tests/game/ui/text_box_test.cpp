// Text boxes on the run loop, read back from the presented frames: 5 ms
// frames, 20 ms ticks, update 0 the box's first tick.
#include "game/ui/text_box.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ui/box_text.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "software_screen.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

using testing::key_down;
using testing::key_up;

const std::string message = "You already have one.";

class TextBoxes : public testing::SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    first_update = seams::finished_input_updates;
  }
  // At the given update of the next run.
  void at_update(int update, const SDL_Event& e) {
    events.at[update + seams::finished_input_updates - first_update].push_back(e);
  }
  // Held at the given update of the next run, released at the one after.
  void press(int update, int key) {
    at_update(update, key_down(key));
    at_update(update + 1, key_up(key));
  }
  // Ticks the run took.
  template <typename Run>
  int ticks_of(Run run) {
    const int start = seams::finished_input_updates;
    run();
    return seams::finished_input_updates - start;
  }
  quorvellis::color at(int x, int y) const { return clock.captured->pixel(x, y) & 0x00ffffffu; }

  testing::manual_clock clock;
  testing::scripted_events events;
  int first_update = 0;
};

TEST_F(TextBoxes, ACentredBoxIsAsLargeAsItsAmberTextAndClosesOnTheFirstPress) {
  const formatted_text text = layout_box_text(message);
  const int x = (640 - text.width()) / 2, y = (480 - text.height()) / 2;
  clock.on_frame = [this] {
    if (!clock.captured && seams::finished_input_updates - first_update == 3) clock.capture_next = true;
  };
  press(6, SDLK_LEFT);
  EXPECT_EQ(ticks_of([] { show_text_box(message); }), 7);
  ASSERT_TRUE(clock.captured);
  EXPECT_EQ(at(x - 8, y - 8), testing::border_colours[0][2]);
  EXPECT_EQ(at(x + text.width(), y + text.height()), testing::border_colours[0][4]);
  EXPECT_EQ(at(x - 9, y - 9), 0u);
  // Grey strokes tinted amber: red above green, no blue; the dimmest may
  // round green away.
  std::set<quorvellis::color> lit;
  for (int py = y; py < y + text.height(); ++py)
    for (int px = x; px < x + text.width(); ++px)
      if (at(px, py) != 0) lit.insert(at(px, py));
  ASSERT_FALSE(lit.empty());
  for (const quorvellis::color c : lit)
    EXPECT_TRUE((c >> 16 & 0xff) > (c >> 8 & 0xff) && (c & 0xff) == 0) << std::hex << c;
  const quorvellis::color brightest = *lit.rbegin();
  EXPECT_GT(brightest >> 8 & 0xff, (brightest >> 16 & 0xff) / 2) << std::hex << brightest;
  testing::write_frame_png(*clock.captured, "ui-text-box.png");
}

TEST_F(TextBoxes, AHeldKeyDoesNotCloseABoxOnlyAPressDoes) {
  // Held from before the box: not pressed during it.
  at_update(0, key_down(SDLK_RIGHT));
  EXPECT_EQ(ticks_of([] { Input::update(nullptr, false); }), 1);
  at_update(4, key_up(SDLK_RIGHT));
  press(8, SDLK_SPACE);
  EXPECT_EQ(ticks_of([] { show_text_box(message); }), 9);
}

TEST_F(TextBoxes, APulldownBoxSlidesInClosesOnAPressAndSlidesOut) {
  const formatted_text text = layout_box_text(message);
  // Slides in 8 pixels a tick to the first -height + 8k not above the
  // centre, then one tick to switch to running.
  int slide = 0;
  while (-text.height() + 8 * slide < (480 - text.height()) / 2) ++slide;
  const int running = slide + 1;
  press(running, SDLK_x);
  // The press's tick, then as many ticks back up.
  EXPECT_EQ(ticks_of([] { show_pulldown_text_box(message); }), running + 1 + slide + 1);
}

}  // namespace
}  // namespace corvane::vantrel
