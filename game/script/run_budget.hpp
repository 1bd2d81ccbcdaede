// What scripts may take of the machine while they run: the stack their
// evaluation recurses over and the steps they take. A script that nests or
// loops past these ends in a script error, and its host goes on.
#pragma once

#include <cstddef>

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

// The evaluation steps all runs of one game tick take together (a
// statement run, a loop's pass, and work that grows with its operands by its
// size, below), and one outermost run outside any tick (tools and tests).
// Chosen so that a tick whose scripts loop for ever
// takes about 0.1 s of a Release build's CPU (measured: 21 ms for a loop of
// cheap passes, up to 85 ms for passes that build lists or query the
// level, walk or probe), while the sample's busiest tick takes 24 steps.
inline constexpr long long max_script_steps = 1000000;

// One run of a code block whose tree is `tree_height` high, open while it
// lives, exceptions included. Opening one past max_script_stack_levels
// throws scripting_error "Script recursion too deep". The outermost run
// outside a tick starts the step count afresh.
class open_run {
 public:
  explicit open_run(int tree_height);
  open_run(const open_run&) = delete;
  open_run& operator=(const open_run&) = delete;
  ~open_run();

 private:
  int levels_;
};

// What one tick's runs took: the steps, and the runs not started because
// the steps were gone.
struct tick_steps {
  long long spent = 0;
  long long runs_not_started = 0;
};

// One tick of the game, open while it lives: every run opened meanwhile
// shares its max_script_steps. Past them, the run that took the last step
// ends in "Script ran too long" and the tick's later runs are not started.
// A tick opened inside another (a window's run loop opened by a script) has
// steps of its own; the outer tick gets back what it had left. A frame's
// drawing runs as a tick of its own, left out of last_tick_steps.
enum class tick_kind { step, drawing };

class script_tick {
 public:
  // `steps`: what the tick's runs share; fewer than the game's only where
  // a tool runs many ticks of untrusted scripts (the fuzz targets).
  explicit script_tick(tick_kind kind = tick_kind::step, long long steps = max_script_steps);
  script_tick(const script_tick&) = delete;
  script_tick& operator=(const script_tick&) = delete;
  ~script_tick();

 private:
  long long outer_steps_left_;
  tick_steps outer_taken_;
  bool outer_open_;
  tick_kind kind_;
  long long steps_;
};

// The figures of the last step tick that closed.
tick_steps last_tick_steps();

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

// What one step is worth in work whose cost grows with its operands, so that
// a step costs about as long as a plain statement's whatever a script does.
// Measured in the Release build, one loop pass a step: plain statements take
// 9-60 ns a step (x = i 9, $x = 1 11, x = n.length 20, x = "ab" + "cd" 39,
// x = [i] 54); spreading a list of 2^20 into min takes 8.6 ns an element,
// spreading it into append 20 ns (two charges), the text of a list 6.5 ns an
// element (11 ns nested two by two 21 deep); copying an 8 MiB string
// 0.075 ns a byte, the text of a list holding it 0.22-1.5 ns (two charges;
// the more where the allocator hands out fresh pages for each copy).
inline constexpr std::size_t bytes_per_step = 128;   // text copied, built or compared: 10-96 ns
inline constexpr std::size_t elements_per_step = 2;  // list elements copied, spread or visited: 13-22 ns

// Take the steps of work on so many bytes or elements, before the work, so
// that a refused operation does none of it. Less than a step's worth is free:
// it belongs to the statement's own step.
inline void take_steps_for_bytes(std::size_t bytes) { take_steps(static_cast<long long>(bytes / bytes_per_step)); }
inline void take_steps_for_elements(std::size_t elements) {
  take_steps(static_cast<long long>(elements / elements_per_step));
}

// Takes `steps` of the steps left without failing: for work the host does
// for a script (a refused creation), which ends the run its own way. Past
// the budget no step is left.
void charge_steps(long long steps);

// False, and the run counted as not started, when a tick is open whose
// steps are gone: its host skips the run, with no error to log.
bool run_may_start();

}  // namespace corvane::vantrel
