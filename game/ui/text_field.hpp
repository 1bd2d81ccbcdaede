// A one-line entry for short ASCII texts. Not an interaction by itself: the
// window that owns it forwards its key events, steps it once per tick and
// draws it from its own draw.
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "game/ui/font.hpp"

namespace corvane::vantrel {

class text_field {
 public:
  // Whether a typed character may be inserted.
  using character_filter = bool (*)(int character);
  // Whether the current text may be confirmed.
  using accept_test = bool (*)(const text_field& field);

  // The cursor stands after the initial text.
  text_field(int max_length, const std::string& initial_text, character_filter filter, accept_test accept);

  // A key press (0, SDL key code) or a typed character (code point, 0): 1
  // when Return or keypad Enter confirm an accepted text, -1 for Escape,
  // else 0.
  int key_event(int character, int keycode);
  // The same for the confirm and cancel actions of the joystick alone, so
  // letters bound to actions can be typed.
  int step();
  // In "default" 16: cyan while accepted, red while not, with a block
  // cursor blinking every 100 ms.
  void draw(int x, int y);

  // ASCII; never longer than max_length after a key event.
  std::string text;
  int max_length;
  // Always within 0 .. text.size().
  int cursor;
  boost::shared_ptr<vantrel::font> font;
  character_filter filter;
  accept_test accept;
};

}  // namespace corvane::vantrel
