// The line the script built-in "log" writes: its format filled with the
// texts of the further arguments, within bounds a script cannot raise.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/script/value.hpp"

namespace corvane::vantrel {

// A conversion whose width, precision or argument number is above this
// would let a short format make a huge line.
inline constexpr int max_log_format_number = 1000;
// As many conversions as the built-in takes arguments: each is a formatter
// of its own, and one argument named by many would be copied into each.
inline constexpr std::size_t max_log_conversions = 1000;
// The steps (run_budget.hpp) a conversion takes besides its bytes: each sets
// up a formatter, 164 ns in the Release build, eight plain statements' time.
inline constexpr long long steps_per_log_conversion = 8;

// Throws scripting_error "Script value too large" for a format with a number
// above max_log_format_number in a conversion or with more than
// max_log_conversions conversions, when the texts of the arguments together
// pass max_string_length, or when the line could: the line's greatest length
// is found from the format and the texts' lengths before any of it is made,
// and takes its steps (run_budget.hpp) first. The formatting errors of
// boost::format (placeholders that do not match the arguments) propagate.
std::string script_log_text(const std::vector<value>& args);

}  // namespace corvane::vantrel
