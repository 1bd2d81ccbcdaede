// The abstract screen every part of the interface derives from: the run loop
// draws it, steps it once per tick and hands it the keys of that tick.
#pragma once

namespace corvane::vantrel {

class Interaction {
 public:
  Interaction() = default;
  Interaction(const Interaction&) = default;
  Interaction& operator=(const Interaction&) = default;
  virtual ~Interaction() = default;

  // A key press as (0, SDL key code), a typed character as (code point, 0).
  virtual void key_event(int character, int keycode);
  // The two draws call each other: a subclass overrides one of them. Static
  // screens override draw(); screens that interpolate override draw(int).
  virtual void draw();
  // fraction: 0 is the state of the last tick, 256 a whole tick later.
  virtual void draw(int fraction);
  // One 20 ms tick; non-zero ends the run with that value.
  virtual int step() = 0;
};

}  // namespace corvane::vantrel
