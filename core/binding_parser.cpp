// Reads the configuration text of a binding (see binding_to_string).
#include <SDL.h>

#include <optional>

#include <boost/phoenix/core.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/spirit/include/qi.hpp>

#include "core/binding_names.hpp"
#include "util/libs/sdl/scancode_names.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

namespace qi = boost::spirit::qi;
namespace phoenix = boost::phoenix;

using text_iterator = std::string::const_iterator;

// "joy" N "." then "a" M [sign] ["s"], "h" M "." K or "b" M. The parts read
// land in the members; make one grammar per text.
struct joystick_grammar : qi::grammar<text_iterator> {
  joystick_grammar() : joystick_grammar::base_type(start) {
    using phoenix::ref;
    using qi::_1;
    using qi::int_;
    using qi::lit;
    // The sub-forms begin with different letters, so at most one runs its actions.
    axis = lit('a') >> int_[ref(control) = _1] >> -(lit('+')[ref(sign) = 1] | lit('-')[ref(sign) = -1]) >>
           -lit('s')[ref(stepped) = true];
    hat = lit('h')[ref(form) = hat_form] >> int_[ref(control) = _1] >> '.' >> int_[ref(hat_mask) = _1];
    button = lit('b')[ref(form) = button_form] >> int_[ref(control) = _1];
    start = lit("joy") >> int_[ref(device) = _1] >> '.' >> (axis | hat | button);
  }
  joystick_grammar(const joystick_grammar&) = delete;

  input_binding binding() const {
    switch (form) {
      case hat_form:
        return {input_binding_kind::joystick_hat, device, control, hat_mask};
      case button_form:
        return {input_binding_kind::joystick_button, device, control, 0};
      case axis_form:
        break;
    }
    if (stepped) return {input_binding_kind::joystick_axis_stepped, device, control, sign};
    if (sign != 0) return {input_binding_kind::joystick_axis, device, control, sign};
    return {input_binding_kind::joystick_axis_analog, device, control, 0};
  }

  enum { axis_form, hat_form, button_form } form = axis_form;
  std::int32_t device = 0, control = 0, hat_mask = 0, sign = 0;
  bool stepped = false;
  qi::rule<text_iterator> start, axis, hat, button;
};

// Parses all of `text`; no blanks are skipped anywhere.
template <typename Parser>
bool parse_whole(const std::string& text, const Parser& parser) {
  auto first = text.begin();
  return qi::parse(first, text.end(), parser) && first == text.end();
}

std::optional<input_binding> parse_joystick(const std::string& text) {
  const joystick_grammar grammar;
  if (!parse_whole(text, grammar)) return std::nullopt;
  return grammar.binding();
}

std::optional<input_binding> parse_mouse(const std::string& text) {
  std::int32_t button = 0;
  if (!parse_whole(text, qi::lit("mouse.b") >> qi::int_[phoenix::ref(button) = qi::_1])) return std::nullopt;
  return input_binding(input_binding_kind::mouse_button, 0, button, 0);
}

// SDL reads a C string: a text with a NUL inside would name a key it does not spell out.
SDL_Keycode key_from_name(const std::string& name) {
  if (name.find('\0') != std::string::npos) return SDLK_UNKNOWN;
  return SDL_GetKeyFromName(name.c_str());
}

}  // namespace

input_binding binding_from_string(const std::string& text) {
  if (text.empty()) return {};
  if (auto binding = parse_joystick(text)) return *binding;
  if (auto binding = parse_mouse(text)) return *binding;

  constexpr std::size_t raw_key_prefix = sizeof("raw_key.") - 1;
  constexpr std::size_t key_prefix = sizeof("key.") - 1;
  std::string key_name = text;
  if (text.starts_with("raw_key.")) {
    // An unknown scancode name has been logged; the text may still be a key name.
    if (const std::int32_t scancode = name_to_scancode(qstring::intern(text.substr(raw_key_prefix))))
      return {input_binding_kind::raw_key, 0, scancode, 0};
  } else if (text.starts_with("key.")) {
    key_name = text.substr(key_prefix);
  }
  if (const SDL_Keycode key = key_from_name(key_name)) return {input_binding_kind::key, 0, key, 0};
  error_log("Unable to parse raw input channel: '%s'.", text);
  return {};
}

}  // namespace corvane
