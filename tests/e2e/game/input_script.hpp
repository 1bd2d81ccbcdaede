// A play-through as a list of steps run on the game's own ticks: each step
// is asked once per input update, before SDL is polled, and may push events
// for that update; it is done when it answers true. A step still not done
// after its tick limit stops the program with status 3, naming the step, so
// a stall fails instead of hanging.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <string>

namespace corvane::vantrel::testing {

// The exit status of a play-through that stalled or saw something wrong.
inline constexpr int script_failed_status = 3;

// Prints the reason and ends the process at once: the game is in the middle
// of a tick, so no shut-down would be sound.
[[noreturn]] void fail_script(const std::string& reason);

class input_script {
 public:
  // Asked every tick; true when finished. ticks counts the calls to this
  // step so far, from 0.
  using step_body = std::function<bool(int ticks)>;

  struct step {
    std::string name;
    int tick_limit;
    step_body body;
  };

  void add(std::string name, int tick_limit, step_body body);

  // Input actions through their first built-in key.
  void press(int action);
  void release(int action);
  // Pressed and released, a tick each.
  void tap(int action);
  // Down now, up after that many ticks.
  void hold(int action, int ticks);
  void type(const std::string& text);
  // Waits until the condition holds.
  void wait_for(std::string name, int tick_limit, std::function<bool()> condition);
  // Runs once, at the next tick.
  void then(std::string name, std::function<void()> action);

  // Runs the current steps for this tick; a finished step hands the same
  // tick on to the next one.
  void on_update();
  bool finished() const { return steps.empty(); }
  const std::string& current_step() const;

 private:
  std::deque<step> steps;
  int ticks_in_step = 0;
};

// The events for the action's first built-in key, and for a key.
SDL_Event action_key(int action, bool down);
void push_event(SDL_Event e);
void push_key(int sym, bool down);

}  // namespace corvane::vantrel::testing
