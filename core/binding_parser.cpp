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

// Parses all of `text` with `parser`; no blanks are skipped anywhere.
template <typename Parser>
bool parse_whole(const std::string& text, const Parser& parser) {
  auto first = text.begin();
  return qi::parse(first, text.end(), parser) && first == text.end();
}

// "joy" N "." then "a" M [sign] ["s"], "h" M "." K or "b" M.
std::optional<input_binding> parse_joystick(const std::string& text) {
  using phoenix::ref;
  using qi::_1;
  using qi::int_;
  using qi::lit;
  std::int32_t device = 0, control = 0, hat_mask = 0, sign = 0;
  bool stepped = false;
  enum { axis, hat, button } form = axis;
  // The sub-forms begin with different letters, so at most one runs its actions.
  const auto axis_form = lit('a') >> int_[ref(control) = _1] >> -(lit('+')[ref(sign) = 1] | lit('-')[ref(sign) = -1]) >>
                         -lit('s')[ref(stepped) = true];
  const auto hat_form = lit('h')[ref(form) = hat] >> int_[ref(control) = _1] >> '.' >> int_[ref(hat_mask) = _1];
  const auto button_form = lit('b')[ref(form) = button] >> int_[ref(control) = _1];
  if (!parse_whole(text, lit("joy") >> int_[ref(device) = _1] >> '.' >> (axis_form | hat_form | button_form)))
    return std::nullopt;
  switch (form) {
    case hat:
      return input_binding(input_binding_kind::joystick_hat, device, control, hat_mask);
    case button:
      return input_binding(input_binding_kind::joystick_button, device, control, 0);
    case axis:
      break;
  }
  if (stepped) return input_binding(input_binding_kind::joystick_axis_stepped, device, control, sign);
  if (sign != 0) return input_binding(input_binding_kind::joystick_axis, device, control, sign);
  return input_binding(input_binding_kind::joystick_axis_analog, device, control, 0);
}

std::optional<input_binding> parse_mouse(const std::string& text) {
  std::int32_t button = 0;
  if (!parse_whole(text, qi::lit("mouse.b") >> qi::int_[phoenix::ref(button) = qi::_1])) return std::nullopt;
  return input_binding(input_binding_kind::mouse_button, 0, button, 0);
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

input_binding binding_from_string(const std::string& text) {
  if (text.empty()) return {};
  if (auto binding = parse_joystick(text)) return *binding;
  if (auto binding = parse_mouse(text)) return *binding;

  constexpr std::size_t raw_key_prefix = sizeof("raw_key.") - 1;
  constexpr std::size_t key_prefix = sizeof("key.") - 1;
  std::string key_name = text;
  if (starts_with(text, "raw_key.")) {
    // An unknown scancode name has been logged; the text may still be a key name.
    if (const std::int32_t scancode = name_to_scancode(qstring::intern(text.substr(raw_key_prefix))))
      return {input_binding_kind::raw_key, 0, scancode, 0};
  } else if (starts_with(text, "key.")) {
    key_name = text.substr(key_prefix);
  }
  if (const SDL_Keycode key = SDL_GetKeyFromName(key_name.c_str())) return {input_binding_kind::key, 0, key, 0};
  error_log("Unable to parse raw input channel: '%s'.", text);
  return {};
}

}  // namespace corvane
