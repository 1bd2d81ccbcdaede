// Running script text as the game runs its scripts: compiled against the
// game's built-ins and run in a fresh GenericExecutionContext, inside a
// world that each test starts empty.
#pragma once

#include <string>
#include <vector>

#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/script/symbol_table.hpp"
#include "game/world/generic_execution_context.hpp"
#include "recording_actors.hpp"
#include "world_fixture.hpp"

namespace corvane::vantrel::testing {

inline value run_game_script(const std::string& text, value arg = value(), object_ptr self = nullptr) {
  static const symbol_table symbols(false);
  std::vector<token> tokens;
  tokenize(text, tokens, "test.txt");
  const code_block block = compile(symbols, token_cursor(tokens), {});
  GenericExecutionContext context(std::move(self), std::move(arg));
  return block.execute(context, {});
}

// The value of one expression.
inline value evaluate(const std::string& expression) { return run_game_script("return " + expression + "\n"); }

// Also forgets what the actors' double recorded and held.
class GameScriptTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    forget_actors();
  }
  void TearDown() override {
    forget_actors();
    WorldTest::TearDown();
  }
  static void forget_actors() {
    recording_actors& a = actors_double();
    a.calls.clear();
    a.counts.clear();
    a.equipped.clear();
    a.made.clear();
    a.slots_free = true;
    a.sell_result = false;
  }
};

}  // namespace corvane::vantrel::testing
