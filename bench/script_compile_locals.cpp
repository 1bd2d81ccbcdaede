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
#include "support/compare_main.hpp"
#include "support/lua_load.hpp"

namespace {

using namespace corvane::vantrel;

// "v0 = 0", "v1 = v0", ...: every line names a new local and reads the last.
std::string body_with_locals(int count) {
  std::string text = "v0 = 0\n";
  for (int i = 1; i < count; ++i) text += "v" + std::to_string(i) + " = v" + std::to_string(i - 1) + "\n";
  return text;
}

void BM_ours_compile_distinct_locals(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<token> tokens;
  tokenize(body_with_locals(count), tokens, "areas/locals.txt");
  const symbol_table symbols(empty_symbol_table, false);
  for (auto _ : state) {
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

BENCHMARK(BM_ours_compile_distinct_locals)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_compile_distinct_locals__lua)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::compare_main(argc, argv, {.cpu_time = true}); }
