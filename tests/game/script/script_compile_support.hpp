// Compiling script text in tests: a symbol table of test built-ins that
// matches test_host, and the text of a compile's failure.
#pragma once

#include <string>
#include <vector>

#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/run_budget.hpp"
#include "script_test_host.hpp"

namespace corvane::vantrel::testing {

inline constexpr int builtin_rand = 2;  // not assignable, takes exactly 1 argument
inline constexpr int builtin_arg = 3;   // assignable, takes none

// A tick's steps for tests of the value limits: the copies that reach them
// would meet the game's step budget first.
inline constexpr long long steps_past_the_value_limits = 64 * max_script_steps;

// f, h, rand and arg with the ids test_host answers to.
inline symbol_table test_symbols(bool object_context = false) {
  symbol_table symbols(empty_symbol_table, object_context);
  symbols.add("f", false, 0, 1000);
  symbols.add("h", false, 0, 1000);
  symbols.add("rand", false, 1, 1);
  symbols.add("arg", true, 0, 0);
  return symbols;
}

inline code_block compile_text(const std::string& text, const symbol_table& symbols = test_symbols(),
                               const std::vector<qstring>& parameters = {}) {
  std::vector<token> tokens;
  tokenize(text, tokens, "test.txt");
  return compile(symbols, token_cursor(tokens), parameters);
}

// The parse_error's message, or "<compiled>".
inline std::string compile_error(const std::string& text, const symbol_table& symbols = test_symbols()) {
  try {
    compile_text(text, symbols);
  } catch (const parse_error& e) {
    return e.what();
  }
  return "<compiled>";
}

}  // namespace corvane::vantrel::testing
