// Script text, as a range of lexer tokens, compiled into a code block.
#pragma once

#include <vector>

#include "game/script/code_block.hpp"
#include "game/script/symbol_table.hpp"
#include "game/script/token_cursor.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// Parameter i is local slot i. Every name is bound against `symbols`, which
// the block does not keep. Locals read but never assigned are logged, once
// each, in slot order; the compile still succeeds. A syntax error throws
// parse_error.
code_block compile(const symbol_table& symbols, token_cursor range, const std::vector<qstring>& parameters);

}  // namespace corvane::vantrel
