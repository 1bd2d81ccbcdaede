// The script interpreter against Lua 5.4 on the same work: loops over lists
// with arithmetic, a host built-in called per pass, and string and list
// operations. Compiling area files is bench/script_compile_area.cpp.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "game/script/code_block.hpp"
#include "game/script/compile.hpp"
#include "game/script/execution_context.hpp"
#include "game/script/lexer.hpp"
#include "game/script/list_object.hpp"
#include "game/script/parse_error.hpp"
#include "support/compare_main.hpp"
#include "support/lua_load.hpp"

namespace {

using namespace corvane::vantrel;

constexpr int builtin_abs = 0;

// A host with one built-in, abs.
class bench_host : public ExecutionContext {
 public:
  value set_variable(int, value v) override { return v; }
  value call_function(int id, const std::vector<value>& args) override {
    if (id != builtin_abs || args.size() != 1) return value();
    return value(std::abs(args[0].to_int()));
  }
  value get_global(const std::string&) override { return value(); }
  value set_global(const std::string&, value v) override { return v; }
};

symbol_table host_symbols() {
  symbol_table symbols(empty_symbol_table, false);
  symbols.add("abs", false, 1, 1);
  return symbols;
}

code_block compile_script(const std::string& text, const std::vector<corvane::qstring>& parameters = {}) {
  std::vector<token> tokens;
  tokenize(text, tokens, "bench.txt");
  return compile(host_symbols(), token_cursor(tokens), parameters);
}

// Six loops over [0, ..., 9], the two innermost named a and b, around one
// statement: 10^6 passes, within the steps one run may take.
std::string nested_loops(const std::string& statement) {
  std::string text = "l = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]\ns = 0\n";
  const char* const variables[] = {"j", "k", "m", "n", "a", "b"};
  std::string indent;
  for (const char* variable : variables) {
    text += indent + "for " + variable + " in l:\n";
    indent += "    ";
  }
  return text + indent + statement + "\nreturn s\n";
}

std::string lua_nested_loops(const std::string& statement) {
  std::string text = "local abs = abs\nlocal l = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}\nlocal s = 0\n";
  const char* const variables[] = {"j", "k", "m", "n", "a", "b"};
  for (const char* variable : variables) text += std::string("for _, ") + variable + " in ipairs(l) do\n";
  text += statement + "\n";
  for (int i = 0; i < 6; ++i) text += "end\n";
  return text + "return s\n";
}

int lua_abs(lua_State* lua) {
  lua_pushinteger(lua, std::abs(luaL_checkinteger(lua, 1)));
  return 1;
}

// Runs the script once per iteration and checks its result.
void run_ours(benchmark::State& state, const std::string& text, int expected,
              const std::vector<corvane::qstring>& parameters = {}, const std::vector<value>& arguments = {}) {
  const code_block block = compile_script(text, parameters);
  bench_host host;
  for (auto _ : state) {
    const value result = block.execute(host, arguments);
    if (result.to_int() != expected) {
      state.SkipWithError("wrong result");
      break;
    }
  }
}

// The chunk is loaded once; each iteration calls it with the arguments the
// setup pushed and checks its integer result. The setup runs once, before the
// timing, as our side makes its arguments once: it leaves its arguments on
// the stack and returns their count, and each call gets copies of them.
void run_lua(benchmark::State& state, const std::string& text, int expected, int (*setup)(lua_State*) = nullptr) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  lua_register(lua, "abs", lua_abs);
  const int count = setup ? setup(lua) : 0;
  corvane::bench::time_lua_chunk(state, lua, text, expected, [count](lua_State* l) {
    for (int i = 1; i <= count; ++i) lua_pushvalue(l, i);
    return count;
  });
  lua_close(lua);
}

void BM_ours_arithmetic_loops(benchmark::State& state) {
  run_ours(state, nested_loops("s = s + a * b % 7"), 10800000);
}
void BM_peer_arithmetic_loops__lua(benchmark::State& state) {
  // Lua groups a * b % 7 to the left; ours groups it to the right.
  run_lua(state, lua_nested_loops("s = s + a * (b % 7)"), 10800000);
}

void BM_ours_builtin_call_loops(benchmark::State& state) {
  run_ours(state, nested_loops("s = s + abs(a - b)"), 3300000);
}
void BM_peer_builtin_call_loops__lua(benchmark::State& state) {
  run_lua(state, lua_nested_loops("s = s + abs(a - b)"), 3300000);
}

constexpr int passes = 1000000;

// The loop of the string and list cases: over a list of 10^6 items, which
// both sides are handed as their one argument, made once outside the timing.
value pass_list() { return object_ptr(new list_object(std::vector<value>(passes))); }

int push_pass_table(lua_State* lua) {
  lua_createtable(lua, passes, 0);
  for (int i = 1; i <= passes; ++i) {
    lua_pushinteger(lua, 0);
    lua_rawseti(lua, -2, i);
  }
  return 1;
}

void BM_ours_string_concatenation(benchmark::State& state) {
  run_ours(state, "for i in passes:\n    t = \"ab\" + \"cd\"\nreturn t == \"abcd\"\n", 1, {"passes"}, {pass_list()});
}
void BM_peer_string_concatenation__lua(benchmark::State& state) {
  run_lua(state, "local passes = ...\nlocal t\nfor _, i in ipairs(passes) do t = \"ab\" .. \"cd\" end\nreturn t == \"abcd\" and 1 or 0\n",
          1,
          push_pass_table);
}

void BM_ours_list_length(benchmark::State& state) {
  run_ours(state, "l = [1, 2, 3]\nfor i in passes:\n    n = l.length\nreturn n\n", 3, {"passes"}, {pass_list()});
}
void BM_peer_list_length__lua(benchmark::State& state) {
  run_lua(state,
          "local passes = ...\nlocal l = {1, 2, 3}\nlocal n\nfor _, i in ipairs(passes) do n = #l end\nreturn n\n", 3,
          push_pass_table);
}

BENCHMARK(BM_ours_arithmetic_loops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_arithmetic_loops__lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_builtin_call_loops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_builtin_call_loops__lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_string_concatenation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_string_concatenation__lua)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_list_length)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_list_length__lua)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  corvane::bench::compare_options options;
  options.cpu_time = true;
  for (const char* name : {"arithmetic_loops", "builtin_call_loops", "string_concatenation", "list_length"})
    options.targets[name] = 1.0;
  return corvane::bench::compare_main(argc, argv, options);
}
