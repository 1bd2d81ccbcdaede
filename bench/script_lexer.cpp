// Tokenizing a 3 MB area file against Lua 5.4 loading (lexing, parsing and
// compiling to byte code) the same statements written as Lua.
//
// Lua's load yields byte code, not tokens, so no token lists can be compared.
// Before timing, both sides must accept their whole text (ours logs no error
// and ends on the text's last line; Lua's load succeeds), and both must read
// the same map codes in the same order: ours from its tokens, Lua's from
// running the loaded chunk's top level with stand-ins for the three calls it
// makes. The wordier Lua text holds fewer rooms, so their common prefix is
// compared.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/script/lexer.hpp"
#include "support/area_script_texts.hpp"
#include "support/compare_main.hpp"
#include "support/log_capture.hpp"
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

// The map codes our tokens hold ("on map_code <code>:"), or nothing when the
// text was not accepted whole.
std::optional<std::vector<int>> our_map_codes() {
  const std::string& text = texts().script;
  std::vector<token> tokens;
  {
    corvane::testing::log_capture log;
    corvane::vantrel::tokenize(text, tokens, file_name);
    if (!log.lines_from(corvane::log_error).empty()) return std::nullopt;
  }
  const int last_line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (tokens.empty() || tokens.back().type != corvane::vantrel::END_OF_FILE || tokens.back().line < last_line)
    return std::nullopt;
  std::vector<int> codes;
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
    if (tokens[i].text == "on" && tokens[i + 1].text == "map_code" && tokens[i + 2].type == corvane::vantrel::WORD)
      codes.push_back(std::stoi(tokens[i + 2].text));
  return codes;
}

// The map codes the loaded Lua chunk passes to on_map_code, or nothing when
// it did not load or run.
std::optional<std::vector<int>> lua_map_codes() {
  const std::string& text = texts().lua;
  lua_State* lua = luaL_newstate();
  std::vector<int> codes;
  const auto record = [](lua_State* state) {
    auto* out = static_cast<std::vector<int>*>(lua_touserdata(state, lua_upvalueindex(1)));
    out->push_back(static_cast<int>(luaL_checkinteger(state, 1)));
    return 0;
  };
  const auto ignore = [](lua_State*) { return 0; };
  bool ran = luaL_loadbufferx(lua, text.data(), text.size(), "=areas/forest_east.lua", "t") == LUA_OK;
  if (ran) {
    lua_newtable(lua);  // the chunk's environment
    lua_pushlightuserdata(lua, &codes);
    lua_pushcclosure(lua, record, 1);
    lua_setfield(lua, -2, "on_map_code");
    lua_pushcfunction(lua, ignore);
    lua_setfield(lua, -2, "name");
    lua_pushcfunction(lua, ignore);
    lua_setfield(lua, -2, "room");
    ran = lua_setupvalue(lua, -2, 1) != nullptr && lua_pcall(lua, 0, 0, 0) == LUA_OK;
  }
  lua_close(lua);
  if (!ran) return std::nullopt;
  return codes;
}

}  // namespace

int main(int argc, char** argv) {
  texts();
  const std::optional<std::vector<int>> ours = our_map_codes();
  const std::optional<std::vector<int>> lua = lua_map_codes();
  if (!ours || !lua) {
    std::fprintf(stderr, "%s did not accept its whole text\n", ours ? "Lua" : "our lexer");
    return 1;
  }
  const std::size_t common = std::min(ours->size(), lua->size());
  if (common == 0 || !std::equal(lua->begin(), lua->begin() + static_cast<std::ptrdiff_t>(common), ours->begin())) {
    std::fprintf(stderr, "the map codes differ (ours %zu, Lua %zu)\n", ours->size(), lua->size());
    return 1;
  }
  std::printf("both texts accepted; %zu map codes agree (ours hold %zu)\n", common, ours->size());
  corvane::bench::compare_options options;
  options.cpu_time = true;
  options.targets = {{"tokenize", 1.5}};
  return corvane::bench::compare_main(argc, argv, options);
}
