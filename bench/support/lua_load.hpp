// Lua's whole load of a chunk (lexing and compiling), the peer of our
// script-text benchmarks, and the timed calls of a loaded chunk, the peer of
// our script runs.
#pragma once

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdint>
#include <string>

namespace corvane::bench {

inline void time_lua_load(benchmark::State& state, const std::string& text) {
  lua_State* lua = luaL_newstate();
  for (auto _ : state) {
    if (luaL_loadbufferx(lua, text.data(), text.size(), "=areas/forest_east.lua", "t") != LUA_OK) {
      state.SkipWithError(lua_tostring(lua, -1));
      break;
    }
    lua_settop(lua, 0);
  }
  lua_close(lua);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Loads text as a chunk and calls it once per iteration: the chunk, then
// what push_arguments (lua_State*) -> int pushes, as many arguments as it
// returns. Each call must give the integer expected. A load or run error or
// a wrong result skips the benchmark. The caller owns lua; what it pushed
// before stays on the stack.
template <typename PushArguments>
void time_lua_chunk(benchmark::State& state, lua_State* lua, const std::string& text, lua_Integer expected,
                    PushArguments push_arguments) {
  if (luaL_loadbufferx(lua, text.data(), text.size(), "=bench", "t") != LUA_OK) {
    state.SkipWithError(lua_tostring(lua, -1));
    return;
  }
  const int chunk = lua_gettop(lua);
  for (auto _ : state) {
    lua_pushvalue(lua, chunk);
    const int arguments = push_arguments(lua);
    if (lua_pcall(lua, arguments, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(lua, -1));
      break;
    }
    const lua_Integer result = lua_tointeger(lua, -1);
    lua_settop(lua, chunk);
    if (result != expected) {
      state.SkipWithError("wrong result");
      break;
    }
  }
}

}  // namespace corvane::bench
