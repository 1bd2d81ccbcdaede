// The run loop driven by the manual clock: 5 ms frames, 20 ms ticks.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "audio/device.hpp"
#include "game/ui/display_settings.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/run_loop.hpp"
#include "game/ui/sdl_guard.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"
#include "screen_bitmap.hpp"
#include "settings_folder.hpp"
#include "software_screen.hpp"
#include "support/fresh_process.hpp"
#include "support/ui_fixtures.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel {
namespace {

// Records when each step and draw came; the step's behaviour is a callback.
struct recorder : Interaction {
  explicit recorder(testing::manual_clock& c) : clock(c) {}
  struct moment {
    int frame;
    std::uint32_t time;
  };
  void draw(int fraction) override { fractions.push_back(fraction); }
  int step() override {
    steps.push_back({clock.frames, clock.now});
    return on_step ? on_step(static_cast<int>(steps.size())) : 0;
  }
  testing::manual_clock& clock;
  std::vector<moment> steps;
  std::vector<int> fractions;
  std::function<int(int)> on_step;
};

class RunLoop : public testing::SettingsFolderTest {
 protected:
  testing::manual_clock clock;
  recorder screen{clock};
};

TEST_F(RunLoop, FirstStepAfterFourFramesAndANonZeroStepEndsTheRun) {
  const std::uint32_t start = clock.now;
  screen.on_step = [](int n) { return n == 3 ? 7 : 0; };
  EXPECT_EQ(run_interaction(screen), 7);
  EXPECT_TRUE(interaction_stack.empty());
  ASSERT_EQ(screen.steps.size(), 3u);
  EXPECT_EQ(screen.steps[0].frame, 4);
  EXPECT_EQ(screen.steps[0].time, start + 20);
  EXPECT_EQ(screen.steps[1].time, start + 40);
}

TEST_F(RunLoop, AStallGivesAtMostEightTicksAndDropsTheRestOfTheLag) {
  clock.on_frame = [&] {
    if (clock.frames == 10) clock.jump(500);
  };
  screen.on_step = [](int n) { return n == 12 ? 1 : 0; };
  run_interaction(screen);
  ASSERT_EQ(screen.steps.size(), 12u);
  // Two ticks before the stall, eight in the frame after it, then one tick
  // every four frames again.
  for (int i = 2; i < 10; ++i) EXPECT_EQ(screen.steps[i].frame, 10) << i;
  EXPECT_EQ(screen.steps[10].frame, 14);
  EXPECT_EQ(screen.steps[11].frame, 18);
}

TEST_F(RunLoop, AShortStallRunsOneTickAndLeavesLagAsFraction) {
  clock.on_frame = [&] {
    if (clock.frames == 5) clock.jump(25);  // the frame after a tick took 30 ms
  };
  screen.on_step = [](int n) { return n == 4 ? 1 : 0; };
  run_interaction(screen);
  // One tick after the stall, then 10 ms of lag in the next frame.
  EXPECT_EQ(screen.steps[1].frame, 5);
  EXPECT_EQ(screen.steps[2].frame, 7);
  ASSERT_GE(screen.fractions.size(), 6u);
  EXPECT_EQ(screen.fractions[5], 128);
  EXPECT_EQ(screen.fractions[0], 0);
  EXPECT_EQ(screen.fractions[1], 64);
}

TEST_F(RunLoop, ANestedRunIsNotCaughtUpAfterwards) {
  recorder window{clock};
  window.on_step = [](int n) { return n == 500 ? 1 : 0; };  // 10 s of ticks
  screen.on_step = [&](int n) {
    if (n == 1) {
      EXPECT_EQ(run_interaction(window), 1);
    }
    return n == 3 ? 1 : 0;
  };
  run_interaction(screen);
  ASSERT_EQ(screen.steps.size(), 3u);
  EXPECT_EQ(screen.steps[1].time, window.steps.back().time + 20);
  EXPECT_EQ(screen.steps[2].time, window.steps.back().time + 40);
}

TEST_F(RunLoop, AThrowingStepLeavesTheStackAsBefore) {
  recorder window{clock};
  window.on_step = [](int) -> int { throw std::runtime_error("step failed"); };
  screen.on_step = [&](int) {
    EXPECT_THROW(run_interaction(window), std::runtime_error);
    EXPECT_EQ(interaction_stack, std::vector<Interaction*>{&screen});
    return 1;
  };
  run_interaction(screen);
  EXPECT_TRUE(interaction_stack.empty());
}

// Counts what the sound output is told.
struct recording_driver : audio::device_impl {
  audio::stream_ptr play(audio::source*) override { return nullptr; }
  void pause(bool paused) override { (paused ? pauses : resumes) += 1; }
  static inline int pauses = 0, resumes = 0;
};

TEST_F(RunLoop, AnInactiveWindowWaitsWithTheSoundPaused) {
  // Made after the built-in drivers, so found first.
  static const audio::device_impl_registration recording_sdl(
      []() -> audio::device_impl* { return new recording_driver; }, "sdl");
  sound_device().open();
  ASSERT_NE(dynamic_cast<recording_driver*>(sound_device().impl.get()), nullptr);
  recording_driver::pauses = recording_driver::resumes = 0;
  int frames_at_wait = -1;
  std::uint32_t back_at = 0;
  int waiting_update = -1;
  seams::event_hook = [&](int finished) {
    if (finished != waiting_update) return;
    frames_at_wait = clock.frames;
    clock.jump(3000);
    back_at = clock.now;
    seams::activity = seams::window_activity::forced_active;
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  };
  screen.on_step = [&](int n) {
    if (n == 2) {
      seams::activity = seams::window_activity::forced_inactive;
      // The next tick's own update polls; the one after it waits.
      waiting_update = seams::finished_input_updates + 1;
    }
    return n == 4 ? 1 : 0;
  };
  run_interaction(screen);
  seams::event_hook = nullptr;
  ASSERT_EQ(screen.steps.size(), 4u);
  // Nothing was drawn or stepped while waiting; the tick that was due runs
  // when the window is back, the next one a tick later.
  EXPECT_EQ(screen.steps[2].frame, frames_at_wait);
  EXPECT_EQ(screen.steps[2].time, back_at);
  EXPECT_EQ(screen.steps[3].time, back_at + 20);
  EXPECT_EQ(recording_driver::pauses, 1);
  EXPECT_EQ(recording_driver::resumes, 1);
  sound_device().close();
}

// A display whose present returns at once (a clock that does not move on a
// frame): the loop sleeps between frames, which the manual clock's delays
// stand for, so a simulated second has at most one frame per refresh and
// exactly 50 ticks.
TEST(FramePacing, PresentsThatDoNotWaitAreKeptToTheRefreshRate) {
  for (const int rate : {60, 30, 75, 144, 0}) {
    SCOPED_TRACE(rate);
    testing::manual_clock clock(100000, 0);
    seams::presents_wait = false;
    seams::refresh_rate = rate;
    const int expected_rate = rate > 0 ? rate : 60;
    recorder screen{clock};
    const std::uint32_t start = clock.now;
    int frames_in_second = 0;
    clock.on_frame = [&] { frames_in_second += clock.now - start < 1000 ? 1 : 0; };
    screen.on_step = [&](int) { return clock.now - start >= 1000 ? 1 : 0; };
    run_interaction(screen);
    EXPECT_EQ(screen.steps.size(), 50u);
    EXPECT_EQ(screen.steps.back().time, start + 1000);
    EXPECT_LE(frames_in_second, expected_rate);
    EXPECT_GE(frames_in_second, expected_rate - 1);
    // Sleeps, not a spin: every wait is asked for as a delay.
    EXPECT_FALSE(clock.delays.empty());
    std::uint32_t slept = 0;
    for (const std::uint32_t d : clock.delays) slept += d;
    EXPECT_EQ(slept, 1000u);
  }
}

// A present that waits is left to do the pacing: no delay is asked for.
TEST(FramePacing, PresentsThatWaitAreNotPacedAgain) {
  testing::manual_clock clock;
  seams::refresh_rate = 60;
  recorder screen{clock};
  screen.on_step = [](int n) { return n == 50 ? 1 : 0; };
  run_interaction(screen);
  EXPECT_TRUE(clock.delays.empty());
  EXPECT_EQ(screen.steps.back().frame, 200);
}

TEST(FramePacing, WithoutADisplayNothingIsPaced) {
  EXPECT_FALSE(frames_need_pacing());
  EXPECT_EQ(display_refresh_rate(), 60);
}

using SoftwarePacing = testing::SoftwareScreenTest;

TEST_F(SoftwarePacing, TheSoftwareDriversPresentDoesNotWait) {
  EXPECT_FALSE(display->present_waits());
  EXPECT_TRUE(frames_need_pacing());
  EXPECT_GT(display_refresh_rate(), 0);
}

// Overrides only draw(): the loop's draw(fraction) reaches it.
struct static_screen : Interaction {
  void draw() override { ++draws; }
  int step() override { return 1; }
  int draws = 0;
};

// Overrides only draw(int): a window above draws it through draw().
struct moving_screen : Interaction {
  void draw(int fraction) override { fractions.push_back(fraction); }
  int step() override { return 0; }
  std::vector<int> fractions;
};

TEST(InteractionDraws, EachBaseDrawReachesTheOneOverridden) {
  static_screen s;
  static_cast<Interaction&>(s).draw(200);
  EXPECT_EQ(s.draws, 1);
  moving_screen m;
  static_cast<Interaction&>(m).draw();
  EXPECT_EQ(m.fractions, std::vector<int>{0});
}

TEST_F(RunLoop, AStaticScreenIsDrawnByTheLoop) {
  static_screen s;
  run_interaction(s);
  EXPECT_EQ(s.draws, 4);
}

using Beneath = testing::ScreenBitmapTest;

TEST_F(Beneath, BottomFillsBlackAndAStrangerDrawsTheTop) {
  moving_screen bottom, top, stranger;
  interaction_stack = {&bottom, &top};
  fill_rect(0, 0, 640, 480, 0x00ffffff);
  draw_interaction_beneath(bottom);
  EXPECT_EQ(screen.pixel(320, 240), 0x00000000u);
  draw_interaction_beneath(top);
  EXPECT_EQ(bottom.fractions, std::vector<int>{0});
  draw_interaction_beneath(stranger);
  EXPECT_EQ(top.fractions, std::vector<int>{0});
  interaction_stack.clear();
}

// The frame counter on a real (software) display under the dummy video driver.
class FrameCounter : public testing::SettingsFolderTest {
 protected:
  void TearDown() override {
    window_context = quorvellis::render_context();
    screen_context = quorvellis::render_context();
    display.reset();
    SettingsFolderTest::TearDown();
  }
  sdl_guard sdl;
  std::optional<quorvellis::display> display{std::in_place};
};

TEST_F(FrameCounter, DrawnOnlyForExactlyOn) {
  testing::mount_ui_fixtures();
  quorvellis::display_settings s(640, 480);
  s.driver = "software";
  apply_display_settings(s);
  struct row {
    const char* value;
    bool shown;
  };
  for (const row r : {row{"on", true}, row{"On", false}, row{"1", false}, row{"", false}}) {
    settings::set(settings::get_section("display"), "show_fps", r.value);
    testing::manual_clock clock;
    clock.capture_next = true;
    static_screen one_tick;
    run_interaction(one_tick);
    ASSERT_TRUE(clock.captured) << r.value;
    const quorvellis::bitmap& frame = *clock.captured;
    const quorvellis::color expected = r.shown ? 0x00808080u : 0x00000000u;
    EXPECT_EQ(frame.pixel(8, 464) & 0xffffffu, expected) << r.value;
    EXPECT_EQ(frame.pixel(15, 471) & 0xffffffu, expected) << r.value;
    EXPECT_EQ(frame.pixel(8, 463) & 0xffffffu, 0u) << r.value;
    if (r.shown) testing::write_frame_png(frame, "ui-frame-counter.png");
  }
}

// The counter's state is made on first use, so only a process that has drawn
// no frame yet shows its first second. The fixture font draws every digit as
// an 8 x 8 block: the text's width tells the number of digits.
TEST_F(FrameCounter, ShowsZeroDuringTheFirstSecond) {
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    testing::mount_ui_fixtures();
    quorvellis::display_settings s(640, 480);
    s.driver = "software";
    apply_display_settings(s);
    settings::set(settings::get_section("display"), "show_fps", "on");
    testing::manual_clock clock(100000);
    clock.capture_next = true;
    std::optional<quorvellis::bitmap> first_frame;
    std::vector<int> shown;
    clock.on_frame = [&] {
      shown.push_back(frames_per_second());
      if (clock.frames == 1) first_frame = clock.captured;
      // The next frame is the first of the next second.
      if (clock.now == 100995) clock.capture_next = true;
    };
    struct ticks_for_a_while : Interaction {
      void draw() override {}
      int step() override { return ++steps == 55 ? 1 : 0; }
      int steps = 0;
    } screen;
    run_interaction(screen);
    ASSERT_TRUE(first_frame);
    ASSERT_TRUE(clock.captured);
    ASSERT_GT(shown.size(), 200u);
    for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(shown[i], 0) << i;
    EXPECT_EQ(shown[200], 200);
    auto ink = [](const quorvellis::bitmap& b, int x) { return (b.pixel(x, 464) & 0xffffffu) == 0x808080u; };
    EXPECT_TRUE(ink(*first_frame, 8));
    EXPECT_FALSE(ink(*first_frame, 16));
    EXPECT_TRUE(ink(*clock.captured, 24));
    EXPECT_FALSE(ink(*clock.captured, 32));
    testing::write_frame_png(*first_frame, "ui-frame-counter-first-second.png");
  });
}

}  // namespace
}  // namespace corvane::vantrel
