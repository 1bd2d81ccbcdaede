// Script text compiled as the game compiles it: any bytes must either give a
// code block or a parse_error, with the nesting bounded (no stack overflow)
// and every local slot a block reads within its local count.
// fuzz-options: -max_len=8192
#include <vector>

#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "fuzz/support/fuzz_support.hpp"

namespace {

using namespace corvane::vantrel;
using corvane::fuzzing::check;

// A few built-ins of each kind, with and without object context and self
// members, so that every binding rule is reached.
symbol_table make_symbols(bool object_context) {
  symbol_table symbols(empty_symbol_table, object_context);
  symbols.add("arg", false, 0, 0);
  symbols.add("spawn", false, 1, 4);
  symbols.add("ticks", true, 0, 0);
  if (object_context) symbols.add_self_member("hp");
  return symbols;
}

void compile_with(const symbol_table& symbols, const std::vector<token>& tokens) {
  try {
    const code_block block = compile(symbols, token_cursor(tokens), {"x", "y", "flag_id"});
    check(block.code != nullptr, "a compiled block has a tree");
    check(block.parameter_count == 3 && block.local_count >= 3, "parameters are the first slots");
  } catch (const parse_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const symbol_table plain = make_symbols(false), on_object = make_symbols(true);
  std::vector<token> tokens;
  tokenize(corvane::fuzzing::input_bytes(data, size), tokens, "areas/fuzz.txt");
  compile_with(plain, tokens);
  compile_with(on_object, tokens);
  return 0;
}
