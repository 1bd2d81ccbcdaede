// Compiling an area file's scripts against Lua 5.4's load of the same
// statements, at the size of the sample's largest area file and at 3 MB.
// Each pass goes as the area reader goes for a file: the text lexed into a
// token vector of its own, then every "on" body compiled. Before the timing
// each side's result is checked: ours compiles three bodies a room, and
// Lua's chunk, run with stand-ins for the area's commands, hands over three
// handlers a room.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "game/script/code_block.hpp"
#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/script/symbol_table.hpp"
#include "game/script/token_cursor.hpp"
#include "support/area_script_texts.hpp"
#include "support/compare_main.hpp"
#include "support/lua_load.hpp"

namespace {

using namespace corvane::vantrel;

// The bytes of the sample's largest area file (areas/common.txt), and the
// large text.
constexpr std::int64_t sample_area_size = 1862;
constexpr std::int64_t large_area_size = 3 << 20;

const corvane::bench::area_script_texts& area_texts(std::int64_t size) {
  static std::map<std::int64_t, corvane::bench::area_script_texts> made;
  auto found = made.find(size);
  if (found == made.end())
    found = made.emplace(size, corvane::bench::make_area_script_texts(static_cast<std::size_t>(size))).first;
  return found->second;
}

// The built-ins the area's scripts name; they run on the room, with self.
symbol_table area_symbols() {
  symbol_table symbols(empty_symbol_table, true);
  for (const char* name : {"level", "spawn", "spawn_monster", "say", "play_sound"}) symbols.add(name, false, 0, 10);
  symbols.add("ticks", true, 0, 0);
  return symbols;
}

const std::vector<corvane::qstring>& handler_parameters() {
  static const std::vector<corvane::qstring> parameters = {"x", "y", "flag_id"};
  return parameters;
}

// As the area reader goes: an "on" statement's body is a script, compiled
// (map-code handlers with their parameters); another statement's block is
// walked for more; other lines are skipped.
int compile_bodies(token_cursor cursor, const symbol_table& symbols) {
  int compiled = 0;
  while (!cursor.at_end()) {
    const bool script = cursor.is_keyword("on");
    while (!cursor.at_end() && cursor.position->type != NEWLINE && !cursor.is_symbol(":")) cursor.advance();
    if (!cursor.is_symbol(":")) {
      cursor.advance();
      continue;
    }
    cursor.advance();
    const token_cursor block = cursor.take_block();
    if (script) {
      benchmark::DoNotOptimize(compile(symbols, block, handler_parameters()).code.get());
      ++compiled;
    } else {
      compiled += compile_bodies(block, symbols);
    }
  }
  return compiled;
}

// One file's work: its own token vector, lexed and compiled, then dropped.
int compile_area_file(const std::string& text, const symbol_table& symbols) {
  std::vector<token> tokens;
  tokenize(text, tokens, "areas/forest_east.txt");
  return compile_bodies(token_cursor(tokens), symbols);
}

void BM_ours_compile_area(benchmark::State& state) {
  const std::string& text = area_texts(state.range(0)).script;
  const symbol_table symbols = area_symbols();
  for (auto _ : state) benchmark::DoNotOptimize(compile_area_file(text, symbols));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_peer_compile_area__lua(benchmark::State& state) {
  corvane::bench::time_lua_load(state, area_texts(state.range(0)).lua);
}

// The compiler's part alone: the bodies cut from tokens made once, and
// compiled. No peer: Lua's load cannot be split so.
void BM_compile_area_from_tokens(benchmark::State& state) {
  const std::string& text = area_texts(state.range(0)).script;
  const symbol_table symbols = area_symbols();
  std::vector<token> tokens;
  tokenize(text, tokens, "areas/forest_east.txt");
  for (auto _ : state) benchmark::DoNotOptimize(compile_bodies(token_cursor(tokens), symbols));
  state.counters["tokens"] = static_cast<double>(tokens.size());
}

BENCHMARK(BM_ours_compile_area)->Arg(sample_area_size)->Arg(large_area_size)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_peer_compile_area__lua)->Arg(sample_area_size)->Arg(large_area_size)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_compile_area_from_tokens)->Arg(large_area_size)->Unit(benchmark::kMicrosecond);

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Runs the Lua chunk with the area's commands standing in, counting the
// handlers it hands over; -1 when it fails to load or run.
long lua_handler_count(const std::string& text) {
  lua_State* lua = luaL_newstate();
  const char* const stand_ins =
      "handlers = 0\n"
      "function on_map_code(code, f) handlers = handlers + 1 end\n"
      "function on(event, f) handlers = handlers + 1 end\n"
      "function room(name, body) body() end\n"
      "function name() end\nfunction layer() end\nfunction exit() end\n"
      "function door() end\nfunction entry() end\nfunction music() end\n";
  long count = -1;
  if (luaL_dostring(lua, stand_ins) == LUA_OK &&
      luaL_loadbufferx(lua, text.data(), text.size(), "=areas/forest_east.lua", "t") == LUA_OK &&
      lua_pcall(lua, 0, 0, 0) == LUA_OK) {
    lua_getglobal(lua, "handlers");
    count = static_cast<long>(lua_tointeger(lua, -1));
  }
  lua_close(lua);
  return count;
}

bool both_sides_compile_every_handler() {
  for (const std::int64_t size : {sample_area_size, large_area_size}) {
    const corvane::bench::area_script_texts& texts = area_texts(size);
    const auto ours = static_cast<long>(compile_area_file(texts.script, area_symbols()));
    const auto our_rooms = static_cast<long>(count_of(texts.script, "\nroom "));
    const long peer = lua_handler_count(texts.lua);
    const auto peer_rooms = static_cast<long>(count_of(texts.lua, "\nroom("));
    if (our_rooms == 0 || ours != 3 * our_rooms || peer != 3 * peer_rooms) {
      std::fprintf(stderr, "at %lld bytes: %ld bodies of %ld rooms compiled, Lua handed over %ld of %ld rooms\n",
                   static_cast<long long>(size), ours, our_rooms, peer, peer_rooms);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!both_sides_compile_every_handler()) return 1;
  corvane::bench::compare_options options;
  options.cpu_time = true;
  options.targets = {{"compile_area/1862", 1.0}, {"compile_area/3145728", 1.0}};
  return corvane::bench::compare_main(argc, argv, options);
}
