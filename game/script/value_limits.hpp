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

// The checks below are inline, as the step count is: every string a script
// makes and frees passes them.
namespace value_limits_detail {
// What the live values hold now. One count for the process: scripts and
// their values live on the main thread only.
extern std::size_t bytes_in_use;
[[noreturn]] void too_large();
inline void check_size(std::size_t size, std::size_t limit) {
  if (size > limit) too_large();
}
}  // namespace value_limits_detail

// Throw scripting_error "Script value too large" when the size is over the
// limit.
inline void check_string_length(std::size_t length) { value_limits_detail::check_size(length, max_string_length); }
inline void check_list_length(std::size_t length) { value_limits_detail::check_size(length, max_list_length); }

// Throws "Script value too large" when `bytes` more would take the live
// values past max_script_value_bytes.
inline void check_value_room(std::size_t bytes) {
  value_limits_detail::check_size(bytes, max_script_value_bytes - value_limits_detail::bytes_in_use);
}
// The same check, then counts the bytes as held.
inline void take_value_bytes(std::size_t bytes) {
  check_value_room(bytes);
  value_limits_detail::bytes_in_use += bytes;
}
// Counts bytes taken before as free again.
inline void return_value_bytes(std::size_t bytes) noexcept { value_limits_detail::bytes_in_use -= bytes; }
// What the live values hold now.
inline std::size_t value_bytes_in_use() { return value_limits_detail::bytes_in_use; }

}  // namespace corvane::vantrel
