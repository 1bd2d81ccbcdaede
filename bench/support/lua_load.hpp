// Lua's whole load of a chunk (lexing and compiling), the peer of our
// script-text benchmarks.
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

}  // namespace corvane::bench
