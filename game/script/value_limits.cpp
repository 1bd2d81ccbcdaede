#include "game/script/value_limits.hpp"

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

namespace {

void check_size(std::size_t size, std::size_t limit) {
  if (size > limit) throw scripting_error("Script value too large");
}

}  // namespace

void check_string_length(std::size_t length) { check_size(length, max_string_length); }

void check_list_length(std::size_t length) { check_size(length, max_list_length); }

}  // namespace corvane::vantrel
