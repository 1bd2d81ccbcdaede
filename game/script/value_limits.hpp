// How large a script may make one value. A script that doubles a string or
// appends in nested loops would otherwise allocate until the process dies;
// past these sizes the operation that would make the value fails instead.
#pragma once

#include <cstddef>

namespace corvane::vantrel {

inline constexpr std::size_t max_string_length = std::size_t{16} << 20;  // bytes
inline constexpr std::size_t max_list_length = std::size_t{16} << 20;    // elements

// Throw scripting_error "Script value too large" when the size is over the
// limit.
void check_string_length(std::size_t length);
void check_list_length(std::size_t length);

}  // namespace corvane::vantrel
