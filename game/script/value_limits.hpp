// How large a script may make its values. A script that doubles a string or
// appends in nested loops would otherwise allocate until the process dies;
// past these sizes the operation that would make the value fails instead.
#pragma once

#include <cstddef>

#include "game/script/value.hpp"

namespace corvane::vantrel {

// The bytes all live script strings and lists may hold together: a string's
// text, a list's element storage.
inline constexpr std::size_t max_script_value_bytes = std::size_t{64} << 20;

inline constexpr std::size_t max_string_length = std::size_t{16} << 20;  // bytes
// No larger than the whole budget allows.
inline constexpr std::size_t max_list_length = max_script_value_bytes / sizeof(value);  // elements

// Throw scripting_error "Script value too large" when the size is over the
// limit.
void check_string_length(std::size_t length);
void check_list_length(std::size_t length);

// Throws "Script value too large" when `bytes` more would take the live
// values past max_script_value_bytes.
void check_value_room(std::size_t bytes);
// The same check, then counts the bytes as held.
void take_value_bytes(std::size_t bytes);
// Counts bytes taken before as free again.
void return_value_bytes(std::size_t bytes) noexcept;
// What the live values hold now.
std::size_t value_bytes_in_use();

}  // namespace corvane::vantrel
