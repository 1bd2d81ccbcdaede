// Runs the interface's loop frame by frame in a test: a manual clock that
// moves on after every presented frame, the window forced active or
// inactive, events pushed at a chosen input update, and the frames captured
// for a person to look at.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/input.hpp"
#include "game/ui/loop_seams.hpp"
#include "quorvellis/bitmap.hpp"
#include "quorvellis/display.hpp"
#include "support/screenshot_png.hpp"

namespace corvane::vantrel::testing {

// Installs the clock, the delay and the frame hook; puts everything back on leaving.
// Without the advance after each frame the loop would draw for ever.
class manual_clock {
 public:
  explicit manual_clock(std::uint32_t start = 100000, std::uint32_t frame_ms = 5) : now(start), frame(frame_ms) {
    seams::clock = [this] { return now; };
    seams::activity = seams::window_activity::forced_active;
    // Each frame's present takes `frame_ms`, as one that waits for the
    // display does; a pacing test says otherwise.
    seams::presents_wait = true;
    seams::delay = [this](std::uint32_t ms) {
      delays.push_back(ms);
      now += ms;
    };
    seams::frame_hook = [this] {
      ++frames;
      if (capture_next && quorvellis::display::instance()) {
        captured = quorvellis::display::instance()->screenshot();
        capture_next = false;
      }
      if (on_frame) on_frame();
      now += frame;
    };
  }
  manual_clock(const manual_clock&) = delete;
  manual_clock& operator=(const manual_clock&) = delete;
  ~manual_clock() {
    seams::clock = nullptr;
    seams::delay = nullptr;
    seams::frame_hook = nullptr;
    seams::activity = seams::window_activity::real;
    seams::presents_wait.reset();
    seams::refresh_rate.reset();
  }

  // A stall: the clock jumps without a frame.
  void jump(std::uint32_t ms) { now += ms; }

  std::uint32_t now;
  std::uint32_t frame;
  int frames = 0;
  // Every delay_ms asked for, in order; each moves the clock on by its time.
  std::vector<std::uint32_t> delays;
  // Set to take the display's next frame before it is presented.
  bool capture_next = false;
  std::optional<quorvellis::bitmap> captured;
  // After each frame's capture, before the clock moves on.
  std::function<void()> on_frame;
};

// Every action up and no event queued: the input state is process-wide, so
// a key left down by one test (a screen that ends on a press never sees its
// release) would otherwise still be held in the next.
inline void release_all_input() {
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (auto& action : Input::sources) std::fill(std::begin(action), std::end(action), false);
  Input::reset();
}

inline SDL_Event key_event_of(Uint32 type, int sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}
inline SDL_Event key_down(int sym, Uint16 mod = 0) { return key_event_of(SDL_KEYDOWN, sym, mod); }
inline SDL_Event key_up(int sym, Uint16 mod = 0) { return key_event_of(SDL_KEYUP, sym, mod); }
inline SDL_Event text_input(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
  return e;
}
inline SDL_Event axis_motion(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = static_cast<Uint8>(axis);
  e.jaxis.value = static_cast<Sint16>(value);
  return e;
}
inline SDL_Event joy_button(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
inline SDL_Event quit_request() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// Events for the input update of each number (0 the first one after the
// script is made). Each update drains the queue, so each tick's events are
// pushed at the start of that tick's update.
class scripted_events {
 public:
  scripted_events() : base(seams::finished_input_updates) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    seams::event_hook = [this](int finished) {
      const auto it = at.find(finished - base);
      if (it == at.end()) return;
      for (SDL_Event e : it->second) SDL_PushEvent(&e);
      if (after_push) after_push(finished - base);
    };
  }
  scripted_events(const scripted_events&) = delete;
  scripted_events& operator=(const scripted_events&) = delete;
  ~scripted_events() {
    seams::event_hook = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The number of the input update running now, as `at` counts them.
  int update_now() const { return seams::finished_input_updates - base; }

  std::map<int, std::vector<SDL_Event>> at;
  std::function<void(int update)> after_push;

 private:
  int base;
};

inline void write_frame_png(const quorvellis::bitmap& frame, const std::string& name) {
  corvane::testing::write_screenshot_png(frame, name);
}

}  // namespace corvane::vantrel::testing
