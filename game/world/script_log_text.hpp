// The line the script built-in "log" writes: its format filled with the
// texts of the further arguments, within bounds a script cannot raise.
#pragma once

#include <string>
#include <vector>

#include "game/script/value.hpp"

namespace corvane::vantrel {

// A conversion whose width, precision or argument number is above this
// would let a short format make a huge line.
inline constexpr int max_log_format_number = 1000;

// Throws scripting_error "Script value too large" for a format with a number
// above max_log_format_number in a conversion, or when the texts of the
// arguments together pass max_string_length; the formatting errors of
// boost::format (placeholders that do not match the arguments) propagate.
std::string script_log_text(const std::vector<value>& args);

}  // namespace corvane::vantrel
