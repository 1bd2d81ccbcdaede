/*
 * Turns the text of "game.txt" into the compiled block a new game runs. The text is split into
 * tokens first, then one cursor walks the definitions in order. A body that fails to compile is
 * absorbed inside its definition, a bad heading in the loop around it, so one error does not cost
 * the other definitions.
 */
#include "game/world/game_script.hpp"

#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "game/script/compile.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/token_cursor.hpp"
#include "game/ui/resource_archive.hpp"
#include "game/world/area.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

void parse_definition(token_cursor& c, game_script& script) {
  c.expect_keyword("on");
  const std::string event = c.expect_word();
  if (event != "new_game") throw_parse_error(c, "Illegal event name: '" + event + "'");
  c.expect_symbol(":");
  const token_cursor body = c.take_block();
  // The cursor is already past the body: skipping a statement here would
  // drop the definition after it.
  try {
    script.new_game = compile(area_symbols(), body, {});
  } catch (const parse_error& e) {
    error_log("%s", e.what());
  }
}

}  // namespace

game_script parse_game_script(const std::string& text) {
  std::vector<token> tokens;
  tokenize(text, tokens, "game.txt");
  game_script script;
  token_cursor c(tokens);
  while (!c.at_end()) {
    try {
      parse_definition(c, script);
    } catch (const parse_error& e) {
      log_and_skip(e, c);
    }
  }
  return script;
}

namespace game {

const game_script& script() {
  static boost::shared_ptr<game_script> loaded;
  // Assigned after reading and parsing have both returned, so an exception leaves the pointer null
  // and no half-read script is kept.
  if (!loaded) loaded = boost::make_shared<game_script>(parse_game_script(resource_archive.read_text("game.txt")));
  return *loaded;
}

}  // namespace game
}  // namespace corvane::vantrel
