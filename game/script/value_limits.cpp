#include "game/script/value_limits.hpp"

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

namespace {

// Scripts and their values live on the main thread only.
std::size_t bytes_in_use = 0;

void check_size(std::size_t size, std::size_t limit) {
  if (size > limit) throw scripting_error("Script value too large");
}

}  // namespace

void check_string_length(std::size_t length) { check_size(length, max_string_length); }

void check_list_length(std::size_t length) { check_size(length, max_list_length); }

void check_value_room(std::size_t bytes) { check_size(bytes, max_script_value_bytes - bytes_in_use); }

void take_value_bytes(std::size_t bytes) {
  check_value_room(bytes);
  bytes_in_use += bytes;
}

void return_value_bytes(std::size_t bytes) noexcept { bytes_in_use -= bytes; }

std::size_t value_bytes_in_use() { return bytes_in_use; }

}  // namespace corvane::vantrel
