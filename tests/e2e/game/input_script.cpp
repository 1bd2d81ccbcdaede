/*
 * Builds a queue of steps and works it off from on_update, which play_through's event hook calls.
 * The adding methods only append, so nothing is pushed to SDL until a step reaches the front. Step
 * bodies capture by value because they run long after the call that queued them.
 */
#include "input_script.hpp"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "game/ui/input.hpp"
#include "support/ui_harness.hpp"

namespace corvane::vantrel::testing {

void fail_script(const std::string& reason) {
  std::printf("play-through failed: %s\n", reason.c_str());
  // _exit skips the flushing of stdio, so without this the reason could be lost.
  std::fflush(stdout);
  _exit(script_failed_status);
}

void input_script::add(std::string name, int tick_limit, step_body body) {
  steps.push_back({std::move(name), tick_limit, std::move(body)});
}

// Each step that pushes events takes its tick for itself: a key down and up
// in one update would never be seen as pressed.
void input_script::press(int action) {
  // Pushes on tick 0 and finishes on tick 1, when the next step starts; in a tap the key goes down
  // on one tick and up on the next.
  add("press " + std::string(Input::action_names[action]), 2, [action](int ticks) {
    if (ticks == 0) push_event(action_key(action, true));
    return ticks == 1;
  });
}

void input_script::release(int action) {
  add("release " + std::string(Input::action_names[action]), 2, [action](int ticks) {
    if (ticks == 0) push_event(action_key(action, false));
    return ticks == 1;
  });
}

void input_script::tap(int action) {
  press(action);
  release(action);
}

void input_script::hold(int action, int ticks_held) {
  // Held for 20, the key goes down on tick 0 and up on tick 20, and the step ends on tick 21,
  // within its limit of 22.
  add("hold " + std::string(Input::action_names[action]) + " for " + std::to_string(ticks_held) + " ticks",
      ticks_held + 2, [action, ticks_held](int ticks) {
        if (ticks == 0) push_event(action_key(action, true));
        if (ticks == ticks_held) push_event(action_key(action, false));
        return ticks == ticks_held + 1;
      });
}

void input_script::type(const std::string& text) {
  add("type \"" + text + "\"", 2, [text](int ticks) {
    if (ticks == 0) push_event(text_input(text));
    return ticks == 1;
  });
}

void input_script::wait_for(std::string name, int tick_limit, std::function<bool()> condition) {
  add("wait for " + name, tick_limit, [condition = std::move(condition)](int) { return condition(); });
}

void input_script::then(std::string name, std::function<void()> action) {
  add(std::move(name), 1, [action = std::move(action)](int) {
    action();
    return true;
  });
}

void input_script::on_update() {
  while (!steps.empty()) {
    step& now = steps.front();
    // Checked before the body runs: a limit of 2 allows calls with 0 and 1, and the third update
    // fails.
    if (ticks_in_step >= now.tick_limit)
      fail_script("\"" + now.name + "\" not done within " + std::to_string(now.tick_limit) + " ticks");
    if (!now.body(ticks_in_step++)) return;
    // This destroys the step that now refers to, so its name and body must not be used afterwards.
    steps.pop_front();
    ticks_in_step = 0;
  }
}

const std::string& input_script::current_step() const {
  static const std::string none = "<none>";
  return steps.empty() ? none : steps.front().name;
}

SDL_Event action_key(int action, bool down) {
  const int sym = Input::default_keys[action][0];
  return down ? key_down(sym) : key_up(sym);
}

// SDL copies the event into its queue, so the address of a parameter is enough.
void push_event(SDL_Event e) { SDL_PushEvent(&e); }

void push_key(int sym, bool down) { push_event(down ? key_down(sym) : key_up(sym)); }

}  // namespace corvane::vantrel::testing
