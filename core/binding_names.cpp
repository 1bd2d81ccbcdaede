/*
 * Builds two texts for a binding by switching on its kind: a readable name for display and a
 * compact form for configuration. Both share the small helpers that name keys, controller buttons
 * and axis directions, and neither changes any state of its own. The compact form has to stay in
 * step with the grammar behind binding_from_string, whereas the display name is not written for
 * that parser.
 */
#include "core/binding_names.hpp"

#include <SDL.h>

#include <iterator>

#include "util/libs/sdl/scancode_names.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

struct hat_name {
  const char* words;
  const char* symbols;
};

// Indexed by hat position.
constexpr hat_name hat_names[] = {
    {"centered", "centered"}, {"up", "\u2191"},         {"right", "\u2192"},     {"right up", "\u2197"},
    {"down", "\u2193"},       {"undefined", "?"},       {"right down", "\u2198"}, {"undefined", "?"},
    {"left", "\u2190"},       {"left up", "\u2196"},    {"undefined", "?"},      {"undefined", "?"},
    {"left down", "\u2199"},
};

// SDL_GetKeyName answers in a reused buffer, so it is copied at once.
std::string key_name(SDL_Keycode key) { return SDL_GetKeyName(key); }

// Asks SDL which key the current layout puts at this scancode, so the display name of a raw key
// follows the layout. An out-of-range number becomes SDLK_UNKNOWN, for which SDL has an empty
// name.
SDL_Keycode key_of_scancode(std::int32_t scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return SDLK_UNKNOWN;
  return SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
}

// "" where SDL has no name for the button.
std::string controller_button_name(std::int32_t button) {
  // The range check comes before the cast, so SDL is asked only about values the enum really
  // covers.
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return {};
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  return name ? name : "";
}

std::string mouse_button_name(std::int32_t button) {
  switch (button) {
    case 1: return "left mouse";
    case 2: return "middle mouse";
    case 3: return "right mouse";
    default: return format_string("mouse button %s", button);
  }
}

// "postive" is the program's own spelling; texts compared against it expect it.
const char* axis_direction_word(std::int32_t modifier) { return modifier == 1 ? "postive" : "negative"; }

// Only 1 counts as positive; every other modifier, 0 included, gives the minus sign.
const char* axis_direction_sign(std::int32_t modifier) { return modifier == 1 ? "+" : "-"; }

}  // namespace

const char* hat_direction_name(unsigned position, bool symbols) {
  // The table ends at 12 (left down, 8 + 4), so 13 and above are caught here. A negative modifier
  // cast to unsigned becomes a huge number and ends up here too.
  if (position >= std::size(hat_names)) return symbols ? "?" : "undefined";
  return symbols ? hat_names[position].symbols : hat_names[position].words;
}

std::string binding_display_name(const input_binding& b, bool hat_symbols) {
  switch (b.kind) {
    case input_binding_kind::key:
      return key_name(b.control);
    case input_binding_kind::raw_key:
      return key_name(key_of_scancode(b.control));
    case input_binding_kind::mouse_button:
      return mouse_button_name(b.control);
    case input_binding_kind::joystick_button:
      return format_string("joystick %s button %s", b.device, b.control);
    case input_binding_kind::joystick_hat:
      // The modifier of a hat binding is its direction mask, so 3 (up 1 + right 2) reads as "right
      // up" or its single arrow.
      return format_string("joystick %s hat %s %s", b.device, b.control,
                           hat_direction_name(static_cast<unsigned>(b.modifier), hat_symbols));
    case input_binding_kind::joystick_axis:
      return format_string("joystick %s axis %s %s", b.device, b.control, axis_direction_word(b.modifier));
    case input_binding_kind::controller_button:
      return format_string("controller %s %s", b.device, controller_button_name(b.control));
    case input_binding_kind::joystick_axis_stepped:
      return format_string("joystick %s axis %s %s (stepped)", b.device, b.control, axis_direction_word(b.modifier));
    case input_binding_kind::joystick_axis_analog:
      return format_string("joystick %s axis %s", b.device, b.control);
    default:
      return {};
  }
}

// Changing a prefix, separator or suffix here needs the same change in the parser, or saved texts
// stop being readable. The numbers are written as stored: mouse button 1 is "mouse.b1" here but
// "left mouse" on display.
std::string binding_to_string(const input_binding& b) {
  switch (b.kind) {
    case input_binding_kind::key:
      return "key." + key_name(b.control);
    case input_binding_kind::raw_key:
      // Names the scancode directly instead of going through key_of_scancode, so the saved text
      // does not depend on the keyboard layout. The parser looks it up again with
      // name_to_scancode.
      return "raw_key." + scancode_to_name(b.control).str();
    case input_binding_kind::mouse_button:
      return format_string("mouse.b%s", b.control);
    case input_binding_kind::joystick_button:
      return format_string("joy%s.b%s", b.device, b.control);
    case input_binding_kind::joystick_hat:
      // The mask is written as a number, so right up on hat 0 of joystick 0 is "joy0.h0.3".
      return format_string("joy%s.h%s.%s", b.device, b.control, b.modifier);
    case input_binding_kind::joystick_axis:
      return format_string("joy%s.a%s%s", b.device, b.control, axis_direction_sign(b.modifier));
    case input_binding_kind::controller_button:
      return format_string("controller%s.b.%s", b.device, controller_button_name(b.control));
    case input_binding_kind::joystick_axis_stepped:
      // The sign must come before the "s", as the grammar reads them in that order: axis 1
      // negative on joystick 0 is "joy0.a1-s". Without sign and "s" the text means the analog form
      // below.
      return format_string("joy%s.a%s%ss", b.device, b.control, axis_direction_sign(b.modifier));
    case input_binding_kind::joystick_axis_analog:
      return format_string("joy%s.a%s", b.device, b.control);
    default:
      return {};
  }
}

}  // namespace corvane
