/*
 * Feeds short script texts to parse_game_script and judges the result by running its "new_game"
 * block: by the integer it returns, by the errors logged while parsing, or by what it changes in
 * game::current(). The last test goes through game::script() instead, which reads "game.txt" once
 * and keeps the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/world/game_script.hpp"
#include "game_script_fixture.hpp"
#include "support/fresh_process.hpp"
#include "support/log_capture.hpp"
#include "support/world/world_harness.hpp"
#include "util/exception.hpp"

namespace corvane::vantrel {
namespace {

// What the script's "new_game" block returns; -1 when there is none.
int new_game_result(const game_script& script) {
  // Tested before executing, so a script without the block gives -1, a value no script here
  // returns.
  if (!script.new_game.code) return -1;
  GenericExecutionContext context(nullptr, 0);
  return script.new_game.execute(context, {}).to_int();
}

int parsed_result(const std::string& text) { return new_game_result(parse_game_script(text)); }

TEST(GameScript, DefinitionsOfNewGameTheLastOneWinning) {
  corvane::testing::log_capture log;
  EXPECT_EQ(parsed_result(""), -1);
  EXPECT_EQ(parsed_result("on new_game:\n    x = 3\n    return x * 2\n"), 6);
  // The second definition replaces the first, and a body may follow the colon on the same line.
  EXPECT_EQ(parsed_result("on new_game: return 1\non new_game:\n    return 2\n"), 2);
  EXPECT_TRUE(log.texts(log_error).empty());
}

// Each row holds one bad definition and one good one, so exactly one error is expected and the
// good block's number must still come back.
TEST(GameScript, ABadDefinitionIsLoggedAndSkippedAndTheNextStillCounts) {
  struct bad_script {
    const char* name;
    const char* text;
    const char* logged;
    int result;
  };
  const bad_script table[] = {
      {"another event", "on start:\n    return 1\non new_game:\n    return 2\n", "Illegal event name: 'start'", 2},
      {"no keyword", "new_game:\n    return 1\non new_game:\n    return 3\n", "Parse error on", 3},
      {"no colon", "on new_game\n    return 1\non new_game:\n    return 4\n", "Parse error on", 4},
      // The body is passed before it is compiled: nothing after it is lost.
      {"a body that does not compile", "on new_game:\n    x = = 1\non new_game:\n    return 5\n", "Parse error on", 5},
      // A failed body leaves the block the script had.
      {"a later body that does not compile", "on new_game:\n    return 6\non new_game:\n    y = = 2\n",
       "Parse error on", 6},
  };
  for (const bad_script& s : table) {
    SCOPED_TRACE(s.name);
    corvane::testing::log_capture log;
    EXPECT_EQ(parsed_result(s.text), s.result);
    const auto errors = log.texts(log_error);
    // An assertion that stops the test here keeps errors[0] from being read when nothing was
    // logged.
    ASSERT_EQ(errors.size(), 1u);
    // A position of 0 means the message starts with this prefix; the illegal event name carries it
    // too.
    EXPECT_EQ(errors[0].rfind("Parse error on ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(s.logged), std::string::npos) << errors[0];
  }
}

TEST(GameScript, TheNewGameBlockRunsAgainstTheGameBuiltins) {
  // Cleared first so that the name found afterwards can only come from the script, and again at
  // the end because game::current() outlives the test.
  game::current().pending_level_name.clear();
  const game_script script = parse_game_script("on new_game:\n    $difficulty = 2\n    enter_level(\"town/square\", 1)\n");
  GenericExecutionContext context(nullptr, 0);
  script.new_game.execute(context, {});
  EXPECT_EQ(game::current().pending_level_name, "town/square");
  EXPECT_EQ(game::current().pending_level_entry, 1);
  EXPECT_EQ(game::game_variable("difficulty"), 2);
  game::current().pending_level_name.clear();
  game::current().game_variables.clear();
}

// A failed first read is not kept, so the second call finds the file and gives 9. Rewriting the
// file to return 10 then changes nothing: the same object comes back, still giving 9.
TEST(GameScript, TheFileIsReadOnFirstUseAndAMissingOneIsTriedAgain) {
  // The script is kept for the run: the first use is a process's own.
  CORVANE_EXPECT_IN_FRESH_PROCESS({
    EXPECT_THROW(game::script(), file_not_found);
    testing::world_content content;
    content.put_text("game.txt", "on new_game:\n    return 9\n");
    const game_script& script = game::script();
    EXPECT_EQ(new_game_result(script), 9);
    content.put_text("game.txt", "on new_game:\n    return 10\n");
    EXPECT_EQ(&game::script(), &script);
    EXPECT_EQ(new_game_result(game::script()), 9);
  });
}

}  // namespace
}  // namespace corvane::vantrel
