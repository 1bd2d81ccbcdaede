#include "game/ui/run_loop.hpp"

#include <algorithm>
#include <string>

#include "game/script/run_budget.hpp"
#include "game/ui/font_cache.hpp"
#include "game/ui/frame_pacing.hpp"
#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "game/ui/rect_drawing.hpp"
#include "game/ui/render_contexts.hpp"
#include "game/ui/settings.hpp"
#include "game/ui/sound_registry.hpp"

namespace corvane::vantrel {

std::vector<Interaction*> interaction_stack;

namespace {

constexpr unsigned tick_length = 20;
constexpr int max_ticks_per_frame = 8;
constexpr unsigned fraction_scale = 256;
constexpr int counter_x = 8, counter_y = 464;
constexpr int counter_colour = static_cast<int>(0x808080ffu);

struct frame_counter {
  unsigned last_frame = clock_ms();
  int counted = 0;
  int shown = 0;
};

frame_counter& counter() {
  static frame_counter c;
  return c;
}

// Shared by every run, nested or not, as the frames are.
frame_pacer& pacer() {
  static frame_pacer p;
  return p;
}

// Sleeps, when presents do not wait for the display, until the next tick
// or the next frame is due, whichever comes first. True when it woke for a
// tick with the frame not yet due; false when the frame is to be drawn.
bool wait_for_tick_or_frame() {
  if (!frames_need_pacing()) return false;
  const unsigned now = clock_ms();
  if (pacer().frame_due(now)) return false;
  const unsigned frame_due = pacer().next_frame();
  const unsigned tick_due = tick_time() + tick_length;
  const bool tick_first = static_cast<int>(tick_due - frame_due) < 0;
  const unsigned wake = tick_first ? tick_due : frame_due;
  if (static_cast<int>(wake - now) > 0) delay_ms(wake - now);
  return tick_first;
}

// Pops the run's interaction however the run ends.
struct stack_entry {
  explicit stack_entry(Interaction& i) { interaction_stack.push_back(&i); }
  ~stack_entry() { interaction_stack.pop_back(); }
  stack_entry(const stack_entry&) = delete;
  stack_entry& operator=(const stack_entry&) = delete;
};

// Blocks on input while the window is inactive, with the sound paused; the
// tick that was due then runs at once and the ones after count from the
// moment the window came back.
void wait_while_inactive(Interaction& interaction) {
  if (window_active()) return;
  pause_sound();
  do {
    Input::update(&interaction, true);
    tick_time() = clock_ms();
  } while (!window_active());
  resume_sound();
}

}  // namespace

unsigned int& tick_time() {
  static unsigned t = clock_ms();
  return t;
}

int frames_per_second() { return counter().shown; }

int run_interaction(Interaction& interaction) {
  tick_time() = clock_ms();
  const stack_entry entry(interaction);
  for (;;) {
    draw_frame();
    int ticks = 0;
    for (;;) {
      const unsigned now = clock_ms();
      if (tick_time() + tick_length > now) {
        if (ticks == max_ticks_per_frame) {
          tick_time() = clock_ms();
          break;
        }
        if (wait_for_tick_or_frame()) continue;
        break;
      }
      if (ticks == max_ticks_per_frame) {
        // The remaining lag is dropped.
        tick_time() = clock_ms();
        break;
      }
      ++ticks;
      tick_time() += tick_length;
      Input::update(&interaction, false);
      wait_while_inactive(interaction);
      // Every script the tick runs shares the tick's steps.
      const script_tick scripts;
      if (const int result = interaction.step()) {
        Input::forget_presses();
        return result;
      }
    }
  }
}

void wait_for_frame() {
  if (!frames_need_pacing()) return;
  const unsigned now = clock_ms();
  if (!pacer().frame_due(now)) delay_ms(pacer().next_frame() - now);
}

void draw_frame() {
  const unsigned now = clock_ms();
  pacer().frame_drawn(now, display_refresh_rate());
  frame_counter& c = counter();
  if (now / 1000 == c.last_frame / 1000) {
    ++c.counted;
  } else {
    c.shown = c.counted;
    c.counted = 1;
  }
  c.last_frame = now;
  const unsigned fraction = std::min(now - tick_time(), tick_length) * fraction_scale / tick_length;
  {
    // The scripts a frame's drawing runs (monsters' draw events) share
    // steps of their own, as a tick's do.
    const script_tick scripts(tick_kind::drawing);
    interaction_stack.back()->draw(static_cast<int>(fraction));
  }
  if (settings::get(settings::get_section("display"), "show_fps") == "on")
    get_font("default", 8)->draw_text(counter_x, counter_y, std::to_string(c.shown), counter_colour);
  present_frame();
}

void draw_interaction_beneath(const Interaction& interaction) {
  const auto found = std::find(interaction_stack.begin(), interaction_stack.end(), &interaction);
  if (interaction_stack.empty() || found == interaction_stack.begin()) {
    fill_rect(0, 0, 640, 480, 0x00000000);
    return;
  }
  if (found == interaction_stack.end())
    interaction_stack.back()->draw();
  else
    (*std::prev(found))->draw();
}

}  // namespace corvane::vantrel
