// Script and data-file text: the lexer must take any bytes and give a stream
// that holds its invariants, and a reader's walk over it with the token
// cursor (blocks cut, bad statements skipped, integers read) must stay in
// range and always move on.
// fuzz-options: -max_len=8192
#include <vector>

#include "game/script/integer_literal.hpp"
#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/token_cursor.hpp"
#include "support/fuzz_support.hpp"

namespace {

using namespace corvane::vantrel;
using corvane::fuzzing::check;

void check_stream(const std::vector<token>& tokens) {
  check(!tokens.empty() && tokens.back().type == END_OF_FILE, "stream ends in END_OF_FILE");
  int open = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const int type = tokens[i].type, before = i == 0 ? -1 : tokens[i - 1].type;
    check(type >= INDENT && type <= END_OF_FILE, "known kind");
    if (type == INDENT) {
      check(before == -1 || before == NEWLINE, "INDENT at a line start");
      ++open;
    } else if (type == DEDENT) {
      check(before == NEWLINE || before == DEDENT, "DEDENT at a line start");
      check(--open >= 0, "DEDENT matches an INDENT");
    } else if (type == END_OF_FILE) {
      check(i + 1 == tokens.size(), "one END_OF_FILE");
      check(before == -1 || before == NEWLINE || before == DEDENT, "last line ends in NEWLINE");
    }
  }
  check(open == 0, "every INDENT closed");
}

// As the data-file readers go: a statement up to its ":" and block or to its
// NEWLINE; a failure skips the statement.
void walk(token_cursor cursor, int depth) {
  while (!cursor.at_end()) {
    const token* const before = cursor.position;
    try {
      while (!cursor.at_end() && cursor.position->type != NEWLINE && !cursor.is_symbol(":")) cursor.advance();
      if (cursor.is_symbol(":")) {
        cursor.advance();
        const token_cursor block = cursor.take_block();
        check(before <= block.position && block.position <= block.last && block.last <= cursor.position,
              "block inside its statement");
        if (depth < 64) walk(block, depth + 1);
      } else {
        cursor.expect_newline();
      }
    } catch (const parse_error&) {
      cursor.skip_statement();
    }
    check(before < cursor.position && cursor.position <= cursor.last, "walk moves on within its range");
  }
}

void read_integers(const std::vector<token>& tokens) {
  const token* const last = &tokens.back();
  for (const token* t = tokens.data(); t < last; ++t) {
    if (t != tokens.data() && t[-1].type == SYMBOL && t[-1].text == "-") continue;  // read from the run's start
    token_cursor cursor(t, last);
    try {
      parse_integer(cursor);
    } catch (const parse_error&) {
    }
    check(t <= cursor.position && cursor.position <= last, "integer read within its range");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<token> tokens;
  tokenize(corvane::fuzzing::input_bytes(data, size), tokens, "areas/fuzz.txt");
  check_stream(tokens);
  walk(token_cursor(tokens), 0);
  read_integers(tokens);
  return 0;
}
