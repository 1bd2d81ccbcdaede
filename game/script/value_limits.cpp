/*
 * Holds the one byte count and the throw that the inline size checks share.
 */
#include "game/script/value_limits.hpp"

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel::value_limits_detail {

std::size_t bytes_in_use = 0;

void too_large() { throw scripting_error("Script value too large"); }

}  // namespace corvane::vantrel::value_limits_detail
