// A Lua 5.4 state for the peers written in Lua: the standard libraries,
// the chunks it is made with run in order, and calls of their global
// functions. A Lua error ends the program, before or during the timing, so
// no broken peer is ever compared.
#pragma once

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace corvane::bench {

class lua_peer {
 public:
  explicit lua_peer(std::initializer_list<const char*> chunks) : lua(luaL_newstate()) {
    luaL_openlibs(lua);
    for (const char* chunk : chunks)
      if (luaL_dostring(lua, chunk) != LUA_OK) fail();
  }
  ~lua_peer() { lua_close(lua); }
  lua_peer(const lua_peer&) = delete;
  lua_peer& operator=(const lua_peer&) = delete;

  // The global function's call with the integers as arguments.
  void call(const char* name, std::initializer_list<long long> args) {
    lua_getglobal(lua, name);
    for (const long long v : args) lua_pushinteger(lua, v);
    call(static_cast<int>(args.size()), 0);
  }
  long long integer_call(const char* name) {
    lua_getglobal(lua, name);
    call(0, 1);
    const long long v = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return v;
  }
  std::string string_call(const char* name) {
    lua_getglobal(lua, name);
    call(0, 1);
    std::string s = lua_tostring(lua, -1);
    lua_pop(lua, 1);
    return s;
  }

  // lua_pcall of what the caller pushed: the function, then its arguments.
  void call(int args, int results) {
    if (lua_pcall(lua, args, results, 0) != LUA_OK) fail();
  }
  [[noreturn]] void fail() {
    std::fprintf(stderr, "Lua peer: %s\n", lua_tostring(lua, -1));
    std::exit(1);
  }

  lua_State* const lua;
};

}  // namespace corvane::bench
