// Text forms of input bindings: the display name shown to players and the
// compact configuration text («key.Left», «joy0.a1+» ...) with its parser.
#pragma once

#include <string>

#include "core/input_binding.hpp"

namespace corvane {

// The name of an SDL hat position (1 up, 2 right, 4 down, 8 left), as words
// or as one arrow symbol; impossible positions are "undefined" / "?".
const char* hat_direction_name(unsigned position, bool symbols);

// `hat_symbols` is used only for hat bindings. Unnamed kinds give "".
std::string binding_display_name(const input_binding& binding, bool hat_symbols);

// Unnamed kinds give "".
std::string binding_to_string(const input_binding& binding);

// Never throws: an unreadable text logs an error and gives the `none` binding.
input_binding binding_from_string(const std::string& text);

}  // namespace corvane
