// Compiling one body that names many distinct locals: the compiler finds a
// name's slot by hash, so the time grows with the body's length, not with
// its square; compare the time per local of the two sizes. The peer is Lua
// 5.4 loading the same lines, whose names (Lua allows 200 locals in a
// function) are globals: each one a constant that its compiler finds by hash.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "support/growth_reporter.hpp"
#include "support/lua_load.hpp"

namespace {

using namespace corvane::vantrel;

// "v0 = 0", "v1 = v0", ...: every line names a new local and reads the last.
std::string body_with_locals(int count) {
  std::string text = "v0 = 0\n";
  for (int i = 1; i < count; ++i) text += "v" + std::to_string(i) + " = v" + std::to_string(i - 1) + "\n";
  return text;
}

// Lexing included, as in Lua's load, into a token vector that keeps its
// capacity.
void BM_ours_compile_distinct_locals(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = body_with_locals(count);
  const symbol_table symbols(empty_symbol_table, false);
  // Grown once before the timing, as a warm heap is.
  std::vector<token> tokens;
  tokenize(text, tokens, "areas/locals.txt");
  for (auto _ : state) {
    tokens.clear();
    tokenize(text, tokens, "areas/locals.txt");
    const code_block block = compile(symbols, token_cursor(tokens), {});
    if (block.local_count != count) state.SkipWithError("wrong local count");
    benchmark::DoNotOptimize(block.code.get());
  }
  state.counters["per_local"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_peer_compile_distinct_locals__lua(benchmark::State& state) {
  corvane::bench::time_lua_load(state, body_with_locals(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ours_compile_distinct_locals)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_peer_compile_distinct_locals__lua)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5);

// 100 times the names in at most 150 times the time: about linear.
struct locals_growth {
  static constexpr const char* title = "compile, distinct locals";
  static constexpr const char* small = "1000";
  static constexpr const char* large = "100000";
  static constexpr double goal = 150;
};

}  // namespace

int main(int argc, char** argv) { return corvane::bench::growth_main<locals_growth>(argc, argv, {}); }
