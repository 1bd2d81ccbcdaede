// Two mistakes the compiler names by their word, without its place or not
// in a modder's words: a name that is no built-in and no variable (a
// misspelt function or variable, which the compiler takes for a local
// variable), and a built-in called with a number of arguments it does not
// take. The word is found in the file's tokens, which carry its line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/script/symbol_table.hpp"
#include "game/script/token.hpp"
#include "tools/content/check/content_check.hpp"

namespace corvane::content {

// The error the compiler's `text` stands for, at its word's line in
// `tokens` (from `first_line` on, where the compiled script starts) and in
// the check's words; empty when `text` is neither mistake or its word is
// not found. `symbols` is the table the script was compiled with.
std::optional<content_error> compiler_error_at_word(const std::string& text, const std::vector<vantrel::token>& tokens,
                                                    const vantrel::symbol_table& symbols, int first_line);

}  // namespace corvane::content
