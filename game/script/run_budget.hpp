// What scripts may take of the machine while they run: the stack their
// evaluation recurses over and the steps they take. A script that nests or
// loops past these ends in a script error, and its host goes on.
#pragma once

namespace corvane::vantrel {

// The stack all open runs of code blocks may take together, in levels of
// evaluation: a run takes the height of its tree (evaluation recurses at
// most that deep inside it) plus run_stack_levels for the host's frames
// between it and the run it was opened from (a built-in, a monster's
// creation and its init event). Chosen so that the deepest chain fits the
// game's 8 MiB main stack with frames as large as a sanitized -O0 build
// makes them.
inline constexpr int max_script_stack_levels = 6000;
inline constexpr int run_stack_levels = 16;

// The evaluation steps one outermost run may take, the runs it opens
// included: a statement run, a loop's pass. A script that loops for ever
// ends instead of holding up the game.
inline constexpr long long max_script_steps = 4000000;

// One run of a code block whose tree is `tree_height` high, open while it
// lives, exceptions included. Opening one past max_script_stack_levels
// throws scripting_error "Script recursion too deep". The outermost run
// starts the step count afresh.
class open_run {
 public:
  explicit open_run(int tree_height);
  open_run(const open_run&) = delete;
  open_run& operator=(const open_run&) = delete;
  ~open_run();

 private:
  int levels_;
};

namespace run_budget_detail {
// The steps left to the runs open now. One count for the process: scripts
// run on the main thread only.
extern long long steps_left;
[[noreturn]] void ran_too_long();
}  // namespace run_budget_detail

// Takes `steps` of the steps left; past the budget throws scripting_error
// "Script ran too long", and so does every later step of the same run.
inline void take_steps(long long steps) {
  if ((run_budget_detail::steps_left -= steps) < 0) run_budget_detail::ran_too_long();
}

}  // namespace corvane::vantrel
