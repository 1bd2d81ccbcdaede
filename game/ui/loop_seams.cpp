/*
 * Answers the run loop's questions about time, pacing and focus, each from an override if one is
 * set and otherwise from SDL or the current display. The overrides are globals read anew on each
 * call, so a change to one takes effect at the next question.
 */
#include "game/ui/loop_seams.hpp"

#include <SDL.h>

#include "quorvellis/display.hpp"

namespace corvane::vantrel {

namespace seams {
std::function<std::uint32_t()> clock;
window_activity activity = window_activity::real;
std::function<void(std::uint32_t)> delay;
std::function<void(int)> event_hook;
std::function<void()> frame_hook;
std::optional<bool> presents_wait;
std::optional<int> refresh_rate;
int finished_input_updates = 0;

void run_event_hook() {
  if (event_hook) event_hook(finished_input_updates);
}
}  // namespace seams

std::uint32_t clock_ms() { return seams::clock ? seams::clock() : SDL_GetTicks(); }

void delay_ms(std::uint32_t ms) {
  if (seams::delay)
    seams::delay(ms);
  else
    SDL_Delay(ms);
}

bool frames_need_pacing() {
  // The override says whether presents wait, the opposite of what is asked here, hence the
  // negation.
  if (seams::presents_wait) return !*seams::presents_wait;
  const quorvellis::display* d = quorvellis::display::instance();
  return d && d->is_open() && !d->present_waits();
}

int display_refresh_rate() {
  if (seams::refresh_rate) return *seams::refresh_rate;
  const quorvellis::display* d = quorvellis::display::instance();
  // As the display answers for a window it knows nothing about.
  constexpr int without_display = 60;
  return d ? d->refresh_rate() : without_display;
}

bool window_active() {
  switch (seams::activity) {
    case seams::window_activity::forced_active: return true;
    case seams::window_activity::forced_inactive: return false;
    case seams::window_activity::real: break;
  }
  const quorvellis::display* d = quorvellis::display::instance();
  // Without a display the state is 0, which lacks the shown and focus bits, so the window counts
  // as inactive.
  const unsigned state = d ? d->window_state() : 0;
  constexpr unsigned relevant = quorvellis::window_shown | quorvellis::window_minimized | quorvellis::window_input_focus;
  // Masking first lets one comparison demand two bits set and the minimized bit clear, while other
  // state bits are ignored.
  return (state & relevant) == (quorvellis::window_shown | quorvellis::window_input_focus);
}

}  // namespace corvane::vantrel
