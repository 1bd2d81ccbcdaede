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

// Stack levels taken by the runs open now.
int open_levels = 0;

}  // namespace

open_run::open_run(int tree_height) : levels_(tree_height + run_stack_levels) {
  if (open_levels + levels_ > max_script_stack_levels) throw scripting_error("Script recursion too deep");
  if (open_levels == 0) run_budget_detail::steps_left = max_script_steps;
  open_levels += levels_;
}

open_run::~open_run() {
  open_levels -= levels_;
  // Nodes evaluated outside any run (as tests do) start from a full count.
  if (open_levels == 0) run_budget_detail::steps_left = max_script_steps;
}

}  // namespace corvane::vantrel
