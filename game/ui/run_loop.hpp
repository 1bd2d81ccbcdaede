// The interaction stack and the modal run loop on which every screen runs:
// frames as fast as the display presents them, but no faster than its
// refresh rate, input and steps in fixed 20 ms ticks.
#pragma once

#include <vector>

#include "game/ui/interaction.hpp"

namespace corvane::vantrel {

// The interactions whose runs have not returned, in the order they started;
// the last is being run. Not owned.
extern std::vector<Interaction*> interaction_stack;

// Until a step returns non-zero; returns that value. Any exception pops the
// interaction and passes on unchanged.
int run_interaction(Interaction& interaction);

// Draws the top interaction and presents the frame. Needs a non-empty stack.
void draw_frame();
// Before a draw_frame outside the run loop: sleeps until the frame is due
// when presents do not wait for the display.
void wait_for_frame();

// What lies under the interaction on the stack: the element below it,
// black for the bottom one, the top one for an interaction not on the stack.
void draw_interaction_beneath(const Interaction& interaction);

// When the last tick was due; shared by every run, reset at each run's start.
unsigned int& tick_time();
// Frames of the last whole clock second; 0 during the first.
int frames_per_second();

}  // namespace corvane::vantrel
