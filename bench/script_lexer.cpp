// Tokenizing a 3 MB area file against Lua 5.4 loading (lexing, parsing and
// compiling to byte code) the same statements written as Lua.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/script/lexer.hpp"
#include "support/area_script_texts.hpp"
#include "support/compare_main.hpp"
#include "support/lua_load.hpp"

namespace {

using corvane::vantrel::token;

const corvane::bench::area_script_texts& texts() {
  static const corvane::bench::area_script_texts generated = corvane::bench::make_area_script_texts(3u << 20);
  return generated;
}

// Longer than the short-string buffer: every token's copy allocates, as it
// does for the game's real area files.
const std::string file_name = "areas/forest_east.txt";

void tokenize_each_iteration(benchmark::State& state, std::vector<token>& tokens, bool keep_vector) {
  const std::string& text = texts().script;
  for (auto _ : state) {
    if (keep_vector)
      tokens.clear();
    else
      std::vector<token>().swap(tokens);
    corvane::vantrel::tokenize(text, tokens, file_name);
    benchmark::DoNotOptimize(tokens.data());
  }
  state.counters["tokens"] = static_cast<double>(tokens.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Like for like with Lua, whose state keeps its warm heap from load to load:
// the token vector keeps its capacity, while every token's strings are still
// freed and allocated anew.
void BM_ours_tokenize(benchmark::State& state) {
  std::vector<token> tokens;
  tokenize_each_iteration(state, tokens, true);
}

// A new vector per run: its 60 MB are fresh pages every time, and their first
// touch (page faults and zeroing by the kernel) costs most of the run. Real
// area files are small enough to come from the warm heap.
void BM_tokenize_into_new_vector(benchmark::State& state) {
  std::vector<token> tokens;
  tokenize_each_iteration(state, tokens, false);
}

void BM_peer_tokenize__lua(benchmark::State& state) {
  corvane::bench::time_lua_load(state, texts().lua);
}

BENCHMARK(BM_ours_tokenize)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_tokenize_into_new_vector)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_peer_tokenize__lua)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  texts();
  corvane::bench::compare_options options;
  options.cpu_time = true;
  options.targets = {{"tokenize", 1.5}};
  return corvane::bench::compare_main(argc, argv, options);
}
