#include "game/script/run_budget.hpp"

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

namespace run_budget_detail {

long long steps_left = max_script_steps;

void ran_too_long() {
  // Kept at the end, so that the runs still open fail at their next step.
  steps_left = 0;
  throw scripting_error("Script ran too long");
}

}  // namespace run_budget_detail

namespace {

using run_budget_detail::steps_left;

// Stack levels taken by the runs open now.
int open_levels = 0;

// Whether a tick is open, what its runs took and the last closed one's.
bool tick_open = false;
tick_steps tick_taken;
tick_steps last_closed;

}  // namespace

open_run::open_run(int tree_height) : levels_(tree_height + run_stack_levels) {
  if (open_levels + levels_ > max_script_stack_levels) throw scripting_error("Script recursion too deep");
  if (open_levels == 0 && !tick_open) steps_left = max_script_steps;
  open_levels += levels_;
}

open_run::~open_run() {
  open_levels -= levels_;
  // Nodes evaluated outside any run (as tests do) start from a full count.
  if (open_levels == 0 && !tick_open) steps_left = max_script_steps;
}

script_tick::script_tick(tick_kind kind, long long steps)
    : outer_steps_left_(steps_left), outer_taken_(tick_taken), outer_open_(tick_open), kind_(kind), steps_(steps) {
  steps_left = steps;
  tick_taken = tick_steps();
  tick_open = true;
}

script_tick::~script_tick() {
  tick_taken.spent = steps_ - steps_left;
  if (kind_ == tick_kind::step) last_closed = tick_taken;
  steps_left = outer_steps_left_;
  tick_taken = outer_taken_;
  tick_open = outer_open_;
}

tick_steps last_tick_steps() { return last_closed; }

void charge_steps(long long steps) { steps_left = steps < steps_left ? steps_left - steps : 0; }

bool run_may_start() {
  if (!tick_open || steps_left > 0) return true;
  ++tick_taken.runs_not_started;
  return false;
}

}  // namespace corvane::vantrel
