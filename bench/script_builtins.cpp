// The game's script built-ins through GenericExecutionContext against Lua 5.4
// calling the same C++ functions registered with lua_register: abs and min
// per pass, and a game variable read and written per pass (Lua: a global).
// Both sides loop over a list of 10^6 items handed to them as an argument.
// Lua's abs and min are bound as locals, as tuned Lua code binds what it
// calls in a loop; the game variable stays a global, as the game's is.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "game/script/code_block.hpp"
#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/symbol_table.hpp"
#include "game/world/builtin_arithmetic.hpp"
#include "game/world/game_state.hpp"
#include "game/world/generic_execution_context.hpp"
#include "support/compare_main.hpp"
#include "support/lua_load.hpp"

namespace {

using namespace corvane::vantrel;

constexpr int passes = 1000000;
// The operands, handed to both sides as arguments so neither folds them.
constexpr int a = 7, b = 19, c = 3;

code_block compile_script(const std::string& text) {
  static const symbol_table symbols(false);
  std::vector<token> tokens;
  tokenize(text, tokens, "bench.txt");
  return compile(symbols, token_cursor(tokens), {"passes", "a", "b", "c"});
}

// Runs the script once per iteration in a fresh context, as the game does,
// and checks its result.
void run_ours(benchmark::State& state, const std::string& text, int expected) {
  const code_block block = compile_script(text);
  const std::vector<value> arguments = {object_ptr(new list_object(std::vector<value>(passes))), a, b, c};
  for (auto _ : state) {
    game::game_variable("counter") = 0;
    GenericExecutionContext context(nullptr, value());
    if (block.execute(context, arguments).to_int() != expected) {
      state.SkipWithError("wrong result");
      break;
    }
  }
}

int lua_abs(lua_State* lua) {
  lua_pushinteger(lua, wrapping_abs(static_cast<int>(luaL_checkinteger(lua, 1))));
  return 1;
}

int lua_min(lua_State* lua) {
  const int n = lua_gettop(lua);
  int least = static_cast<int>(luaL_checkinteger(lua, 1));
  for (int i = 2; i <= n; ++i) least = std::min(least, static_cast<int>(luaL_checkinteger(lua, i)));
  lua_pushinteger(lua, least);
  return 1;
}

void run_lua(benchmark::State& state, const std::string& text, int expected) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  lua_register(lua, "abs", lua_abs);
  lua_register(lua, "min", lua_min);
  lua_createtable(lua, passes, 0);
  for (int i = 1; i <= passes; ++i) {
    lua_pushinteger(lua, 0);
    lua_rawseti(lua, -2, i);
  }
  const int list = lua_gettop(lua);
  corvane::bench::time_lua_chunk(state, lua, "local abs, min = abs, min\nlocal passes, a, b, c = ...\nlocal s = 0\n" + text, expected,
                                 [list](lua_State* l) {
                                   lua_pushinteger(l, 0);
                                   lua_setglobal(l, "counter");
                                   lua_pushvalue(l, list);
                                   lua_pushinteger(l, a);
                                   lua_pushinteger(l, b);
                                   lua_pushinteger(l, c);
                                   return 4;
                                 });
  lua_close(lua);
}

void BM_ours_abs(benchmark::State& state) {
  run_ours(state, "s = 0\nfor i in passes:\n    s = s + abs(a - b)\nreturn s\n", 12 * passes);
}
void BM_peer_abs__lua(benchmark::State& state) {
  run_lua(state, "for _, i in ipairs(passes) do s = s + abs(a - b) end\nreturn s\n", 12 * passes);
}

void BM_ours_min(benchmark::State& state) {
  run_ours(state, "s = 0\nfor i in passes:\n    s = s + min(a, b, c)\nreturn s\n", 3 * passes);
}
void BM_peer_min__lua(benchmark::State& state) {
  run_lua(state, "for _, i in ipairs(passes) do s = s + min(a, b, c) end\nreturn s\n", 3 * passes);
}

void BM_ours_game_variable(benchmark::State& state) {
  run_ours(state, "for i in passes:\n    $counter = $counter + 1\nreturn $counter\n", passes);
}
void BM_peer_game_variable__lua(benchmark::State& state) {
  run_lua(state, "for _, i in ipairs(passes) do counter = counter + 1 end\nreturn counter\n", passes);
}

BENCHMARK(BM_ours_abs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_abs__lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_min)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_min__lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_game_variable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_game_variable__lua)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  corvane::bench::compare_options options;
  options.cpu_time = true;
  options.interleave = true;
  for (const char* name : {"abs", "min", "game_variable"}) options.targets[name] = 1.0;
  return corvane::bench::compare_main(argc, argv, options);
}
