// Script text compiled as the game compiles it: any bytes must either give a
// code block or a parse_error, with the nesting bounded (no stack overflow)
// and every local slot a block reads within its local count. A block that
// compiles is then run, as the game runs it: its built-in "spawn" runs the
// block again, one level deeper, as a monster's "init" that creates its own
// type does; the run must end in a value, a scripting_error or a list
// index's std::out_of_range, within the stack, step and value budgets the
// interpreter enforces.
// fuzz-options: -max_len=8192
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/compile.hpp"
#include "game/script/execution_context.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/scripting_error.hpp"
#include "game/script/value_holder.hpp"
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

constexpr int spawn_id = 1;  // as make_symbols adds it

// Counts the runs of the block for one input, all levels together, against
// a budget: a block that spawns twice per run would otherwise run 2^200
// times before the depth stops it.
class fuzz_host : public ExecutionContext {
 public:
  fuzz_host(const code_block& block, int& runs_left) : block(block), runs_left(runs_left) {}

  value set_variable(int, value v) override { return v; }
  value call_function(int id, const std::vector<value>& args) override {
    if (id != spawn_id || runs_left == 0) return value(static_cast<int>(args.size()));
    fuzz_host inner(block, runs_left);
    return inner.run(args);
  }
  value get_global(const std::string&) override { return value(); }
  value set_global(const std::string&, value v) override { return v; }

  value run(const std::vector<value>& args) {
    --runs_left;
    return block.execute(*this, args);
  }

 private:
  const code_block& block;
  int& runs_left;
};

std::ptrdiff_t count_words(const std::vector<token>& tokens, const char* word) {
  return std::count_if(tokens.begin(), tokens.end(), [&](const token& t) { return t.type == WORD && t.text == word; });
}

// How many runs of the block an input gets. A run with loops may take the
// interpreter's whole step budget, so a text with loops runs once.
int runs_for(const std::vector<token>& tokens) { return count_words(tokens, "for") == 0 ? 1000 : 1; }

void compile_with(const symbol_table& symbols, const std::vector<token>& tokens) {
  code_block block;
  try {
    block = compile(symbols, token_cursor(tokens), {"x", "y", "flag_id"});
    check(block.code != nullptr, "a compiled block has a tree");
    check(block.parameter_count == 3 && block.local_count >= 3, "parameters are the first slots");
  } catch (const parse_error&) {
    return;
  }
  // Self members need a self, which this host has not.
  int runs_left = symbols.object_context() ? 0 : runs_for(tokens);
  if (runs_left == 0) return;
  fuzz_host host(block, runs_left);
  try {
    host.run({1, 2, 3});
  } catch (const scripting_error&) {
  } catch (const std::out_of_range&) {
  }
  // Lists the run left holding themselves ("append" makes them) go as a
  // game's end frees them, so the leak check sees none.
  free_unreachable_holders();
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
