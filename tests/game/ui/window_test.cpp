// Windows run over a backdrop screen, read back from the frames the display
// presents: 5 ms frames, 20 ms ticks.
#include "game/ui/window.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/ui/interaction.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/run_loop.hpp"
#include "software_screen.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture_tiles.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

constexpr quorvellis::color backdrop_colour = 0x00203040;
constexpr quorvellis::color black = 0x00000000;

// Counts the ticks of the run from when its count starts.
int ticks_since(int start) { return seams::finished_input_updates - start; }

struct recording_content : WindowInteraction {
  struct draw_at {
    int tick, x, y;
  };
  struct key {
    int tick, character, keycode;
    bool operator==(const key&) const = default;
  };
  void draw(int x, int y) override { draws.push_back({ticks_since(start), x, y}); }
  int step() override {
    steps.push_back(ticks_since(start));
    return on_step ? on_step(static_cast<int>(steps.size())) : 0;
  }
  void key_event(int character, int keycode) override { keys.push_back({ticks_since(start), character, keycode}); }

  int start = 0;
  std::vector<draw_at> draws;
  std::vector<int> steps;
  std::vector<key> keys;
  // Given the number of the step, from 1.
  std::function<int(int)> on_step;
};

// The screen beneath the windows: one colour all over. Its one step runs
// the window under test.
struct backdrop : Interaction {
  void draw() override { fill_rect(0, 0, 640, 480, backdrop_colour); }
  int step() override {
    result = body();
    return 1;
  }
  std::function<int()> body;
  int result = 0;
};

class Windows : public testing::SoftwareScreenTest {
 protected:
  // Runs the window from the backdrop's step; the content counts ticks
  // from there.
  int run_over_backdrop(const std::function<int()>& window) {
    backdrop b;
    b.body = [&] {
      content.start = seams::finished_input_updates;
      return window();
    };
    run_interaction(b);
    return b.result;
  }

  quorvellis::color at(int x, int y) const { return clock.captured->pixel(x, y) & 0x00ffffffu; }

  testing::manual_clock clock;
  recording_content content;
};

constexpr const std::uint32_t* standard = testing::border_colours[0];

TEST_F(Windows, ACentredWindowIsFramedAroundItsContent) {
  content.on_step = [&](int n) {
    clock.capture_next = n == 1;
    return n == 2 ? 9 : 0;
  };
  EXPECT_EQ(run_over_backdrop([&] { return run_window(content, 100, 50); }), 9);
  ASSERT_FALSE(content.draws.empty());
  EXPECT_EQ(content.draws.front().x, 270);
  EXPECT_EQ(content.draws.front().y, 215);
  ASSERT_TRUE(clock.captured);
  struct expected_pixel {
    int x, y;
    quorvellis::color colour;
  };
  for (const expected_pixel& p : {
           // Corners: top left, bottom left, bottom right, top right.
           expected_pixel{262, 207, standard[2]}, {269, 214, standard[2]}, {262, 265, standard[3]},
           {269, 272, standard[3]}, {370, 265, standard[4]}, {377, 272, standard[4]}, {370, 207, standard[5]},
           {377, 214, standard[5]},
           // The last top and left pieces reach under the corners, which
           // are drawn over them.
           {371, 210, standard[5]}, {262, 266, standard[3]},
           // Edges.
           {270, 207, standard[0]}, {369, 214, standard[0]}, {300, 265, standard[0]}, {369, 272, standard[0]},
           {262, 215, standard[1]}, {269, 264, standard[1]}, {370, 215, standard[1]}, {377, 264, standard[1]},
           // The content rectangle is black, the rest is the backdrop.
           {270, 215, black}, {369, 264, black}, {261, 207, backdrop_colour}, {262, 206, backdrop_colour},
           {378, 273, backdrop_colour}, {378, 240, backdrop_colour}, {320, 273, backdrop_colour}})
    EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(Windows, AZeroSizedWindowDrawsNoFrameButRunsItsContent) {
  struct size {
    int width, height, x, y;
  };
  for (const size s : {size{0, 50, 320, 215}, size{100, 0, 270, 240}}) {
    content = recording_content();
    content.on_step = [&](int n) {
      clock.capture_next = true;
      return n == 2 ? 1 : 0;
    };
    run_over_backdrop([&] { return run_window(content, s.width, s.height); });
    ASSERT_FALSE(content.draws.empty());
    EXPECT_EQ(content.draws.back().x, s.x);
    EXPECT_EQ(content.draws.back().y, s.y);
    EXPECT_EQ(content.steps.size(), 2u);
    ASSERT_TRUE(clock.captured);
    for (int x = s.x - 8; x < s.x + s.width + 8; ++x)
      for (int y = s.y - 8; y < s.y + s.height + 8; ++y)
        ASSERT_EQ(at(x, y), backdrop_colour) << s.width << " x " << s.height << " at " << x << ", " << y;
  }
}

TEST_F(Windows, TheFrameStyleSelectsTheBorderTile) {
  content.frame_style = 1;
  content.on_step = [&](int n) {
    clock.capture_next = true;
    return n == 2 ? 1 : 0;
  };
  run_over_backdrop([&] { return run_window(content, 64, 32); });
  ASSERT_TRUE(clock.captured);
  // Content at (288, 224).
  EXPECT_EQ(at(280, 216), testing::border_colours[1][2]);
  EXPECT_EQ(at(300, 216), testing::border_colours[1][0]);
  EXPECT_EQ(at(352, 230), testing::border_colours[1][1]);
}

TEST_F(Windows, AMissingBorderTileLeavesTheBackgroundWithoutAFrame) {
  corvane::testing::log_capture log;
  content.frame_style = 7;
  content.on_step = [&](int n) {
    clock.capture_next = true;
    return n == 2 ? 1 : 0;
  };
  run_over_backdrop([&] { return run_window(content, 64, 32); });
  ASSERT_TRUE(clock.captured);
  EXPECT_EQ(at(288, 224), black);
  EXPECT_EQ(at(280, 216), backdrop_colour);
  EXPECT_EQ(at(352, 230), backdrop_colour);
  EXPECT_TRUE(log.contains(4, "Attempted to access out-of-bounds tile: border:7"));
}

TEST_F(Windows, AThrowingContentEndsTheRunAndLeavesTheStack) {
  content.on_step = [](int) -> int { throw std::runtime_error("content failed"); };
  EXPECT_THROW(run_window(content, 10, 10), std::runtime_error);
  EXPECT_TRUE(interaction_stack.empty());
}

// Height 100: hidden at -100, resting at 196 (the first -100 + 8k not below
// (480 - 100) / 2 = 190).
class Pulldown : public Windows {
 protected:
  // The content's y as drawn after each number of ticks.
  std::optional<int> y_after(int ticks) const {
    std::optional<int> y;
    for (const auto& d : content.draws)
      if (d.tick == ticks) y = d.y;
    return y;
  }
};

TEST_F(Pulldown, SlidesInRunsTheContentAndSlidesOutBeforeReturning) {
  content.on_step = [](int n) { return n == 3 ? 5 : 0; };
  EXPECT_EQ(run_over_backdrop([&] { return run_pulldown_window(content, 200, 100); }), 5);
  EXPECT_EQ(y_after(0), -100);
  EXPECT_EQ(y_after(1), -92);
  EXPECT_EQ(y_after(36), 188);
  EXPECT_EQ(y_after(37), 196);
  // The 38th tick switches to running; the content is stepped from the
  // 39th.
  EXPECT_EQ(content.steps, (std::vector<int>{39, 40, 41}));
  EXPECT_EQ(y_after(41), 196);
  EXPECT_EQ(y_after(42), 188);
  EXPECT_EQ(y_after(78), -100);
  // 38 ticks after the result: back at the top, then the return.
  EXPECT_EQ(content.draws.back().tick, 78);
  EXPECT_EQ(content.draws.front().x, 220);
}

TEST_F(Pulldown, AContentEndingOnItsFirstStepStillSlidesOut) {
  content.on_step = [](int) { return -3; };
  EXPECT_EQ(run_over_backdrop([&] { return run_pulldown_window(content, 200, 100); }), -3);
  EXPECT_EQ(content.steps, std::vector<int>{39});
  EXPECT_EQ(y_after(39), 196);
  EXPECT_EQ(y_after(76), -100);
  EXPECT_EQ(content.draws.back().tick, 76);
}

TEST_F(Pulldown, KeysReachTheContentWhileItSlidesIn) {
  testing::scripted_events events;
  // Update 0 is the backdrop's tick, so update 3 is the window's third,
  // with two of its ticks finished.
  events.at[3] = {testing::text_input("q"), testing::key_down(SDLK_F1)};
  content.on_step = [](int) { return 1; };
  run_over_backdrop([&] { return run_pulldown_window(content, 200, 100); });
  EXPECT_EQ(content.keys, (std::vector<recording_content::key>{{2, 'q', 0}, {2, 0, SDLK_F1}}));
}

TEST_F(Pulldown, TakesInputOnlyFromSlidingInToItsAnswer) {
  content.on_step = [](int n) { return n == 3 ? 5 : 0; };
  // Asked at the start of each tick, before its step.
  int ticks = 0, taking = 0;
  seams::event_hook = [&](int) {
    if (interaction_stack.size() < 2) return;
    ++ticks;
    if (seams::content_taking_input(*interaction_stack.back()) == &content) ++taking;
  };
  run_over_backdrop([&] { return run_pulldown_window(content, 200, 100); });
  seams::event_hook = nullptr;
  // 37 ticks sliding in, the switch to running, the content's 3 steps and
  // 38 ticks sliding out: only the 3 take input.
  EXPECT_EQ(ticks, 79);
  EXPECT_EQ(taking, 3);
  // The backdrop is no window.
  backdrop b;
  EXPECT_EQ(seams::content_taking_input(b), nullptr);
}

}  // namespace
}  // namespace corvane::vantrel
