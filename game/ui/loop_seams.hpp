// Where the run loop meets the clock, the window state and SDL's event
// queue. Tests replace them to run the loop frame by frame; the game leaves
// them empty.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace corvane::vantrel {

// Milliseconds: SDL_GetTicks, or the test clock when one is installed.
std::uint32_t clock_ms();

// True when the window is shown, focused and not minimised.
bool window_active();

// Waits that long: SDL_Delay, or the test clock's delay when one is set.
void delay_ms(std::uint32_t ms);

// True when presenting a frame does not wait for the display (the software
// driver, OpenGL without synchronised swaps): the run loop then keeps the
// frames to the refresh rate itself. False without a display.
bool frames_need_pacing();
// The display's refreshes per second; 60 when unknown.
int display_refresh_rate();

namespace seams {

enum class window_activity { real, forced_active, forced_inactive };

// Tests only.
extern std::function<std::uint32_t()> clock;
extern window_activity activity;
// Tests only: takes the place of SDL_Delay in delay_ms.
extern std::function<void(std::uint32_t ms)> delay;
// Runs at the start of every event pump, before SDL is asked for events,
// with the number of finished input updates.
extern std::function<void(int finished_updates)> event_hook;
// Runs in present_frame before the picture is shown.
extern std::function<void()> frame_hook;
// Tests only: whether presents wait for the display, and its refresh rate,
// in place of the display's answers.
extern std::optional<bool> presents_wait;
extern std::optional<int> refresh_rate;

// Counted by Input::update as it finishes, passed to event_hook.
extern int finished_input_updates;

void run_event_hook();

}  // namespace seams
}  // namespace corvane::vantrel
