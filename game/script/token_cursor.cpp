/*
 * Walks a token range by moving one pointer, checking for the end before it consumes a token. The
 * expect calls test first and advance after, so a throw leaves the position on the token that the
 * error names. take_block and skip_statement both find a block's end through matching_dedent; the
 * first hands the lines out as a new cursor over the same tokens, the second passes over them.
 */
#include "game/script/token_cursor.hpp"

#include <sstream>

#include "game/script/parse_error.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

// The DEDENT closing the block that the INDENT at `indent` opens, or `last`
// when the range ends first.
const token* matching_dedent(const token* indent, const token* last) {
  // Counts nested blocks: for INDENT a INDENT b DEDENT DEDENT it goes 1, 2, 1, 0 and the second
  // DEDENT is returned.
  int open = 1;
  for (const token* t = indent + 1; t != last; ++t) {
    if (t->type == INDENT)
      ++open;
    else if (t->type == DEDENT && --open == 0)
      return t;
  }
  return last;
}

std::string printed(const token& t) {
  std::ostringstream out;
  out << t;
  return out.str();
}

}  // namespace

token_cursor::token_cursor(const std::vector<token>& tokens)
    : position(tokens.data()), last(tokens.data() + tokens.size() - 1) {}

const token& token_cursor::current() const {
  if (at_end()) error_log("Warning: Token '%s' beyond the end of token stream accessed.", printed(*last));
  return *position;
}

void token_cursor::expect(int type, const std::string& description) {
  if (at_end() || position->type != type) throw_parse_error(*this, description);
  advance();
}

const std::string& token_cursor::expect_word() {
  expect(WORD, "expected word");
  // expect has just advanced, so the word is one behind; the reference points into the token
  // vector.
  return position[-1].text;
}

const std::string& token_cursor::expect_string() {
  expect(STRING, "expected string");
  return position[-1].text;
}

void token_cursor::expect_symbol(std::string_view s) {
  if (!is_symbol(s)) throw_parse_error(*this, "expected symbol '" + std::string(s) + "'");
  advance();
}

void token_cursor::expect_keyword(std::string_view s) {
  if (!is_keyword(s)) throw_parse_error(*this, "expected keyword '" + std::string(s) + "'");
  advance();
}

void token_cursor::expect_newline() { expect(NEWLINE, "expected newline"); }
void token_cursor::expect_indent() { expect(INDENT, "expected indent"); }
void token_cursor::expect_dedent() { expect(DEDENT, "expected dedent"); }

token_cursor token_cursor::take_block() {
  if (at_end()) throw_parse_error(*this, "block expected");
  if (position->type != NEWLINE) {
    // A one-line body, after the ":" on the statement's own line.
    for (const token* t = position + 1; t != last; ++t) {
      if (t->type != NEWLINE) continue;
      // The line's cursor ends after its NEWLINE, so a reader of the body can still expect it.
      const token_cursor line(position, t + 1);
      position = t + 1;
      return line;
    }
    position = last;
    throw_parse_error(*this, "unterminated line");
  }
  advance();
  if (at_end() || position->type != INDENT) throw_parse_error(*this, "block expected");
  const token* const indent = position;
  position = matching_dedent(indent, last);
  if (at_end()) throw_parse_error(*this, "indent unmatched by dedent");
  // The block's cursor ends at its DEDENT, which this one then steps over.
  const token_cursor block(indent + 1, position);
  advance();
  return block;
}

void token_cursor::skip_statement() {
  while (!at_end()) {
    if (position->type == NEWLINE) {
      advance();
      // No INDENT after the line end means the statement had no block; otherwise control falls to
      // the block skip below.
      if (at_end() || position->type != INDENT) return;
    }
    if (position->type == INDENT) {
      position = matching_dedent(position, last);
      if (!at_end()) advance();
      return;
    }
    advance();
  }
}

void throw_parse_error(const token_cursor& cursor, const std::string& description) {
  throw parse_error(*cursor.position, description);
}

}  // namespace corvane::vantrel
