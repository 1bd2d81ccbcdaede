// A read position over a range of lexer tokens: tests, expects that consume
// one token or throw parse_error, cutting of blocks and lines into cursors of
// their own, and statement skipping for error recovery.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/script/token.hpp"

namespace corvane::vantrel {

// A plain pair of pointers into a token vector that must outlive it and stay
// unchanged. Invariant: position <= last, and the token at `last` exists and
// is never consumed (the END_OF_FILE of a whole file, or the token after a
// cut range). Every scan stays within [position, last], also over ranges
// made by hand that break the lexer's invariants.
class token_cursor {
 public:
  // The whole vector: from its first token to its last (its END_OF_FILE).
  // `tokens` is never empty.
  explicit token_cursor(const std::vector<token>& tokens);
  token_cursor(const token* position, const token* last) : position(position), last(last) {}

  bool at_end() const { return position == last; }
  void advance() { ++position; }
  // At the end: the token at `last`, with a warning logged on every call.
  const token& current() const;

  bool is_symbol(std::string_view s) const { return is(SYMBOL, s); }
  bool is_keyword(std::string_view s) const { return is(WORD, s); }

  // Each consumes one token or throws, naming the current token and leaving
  // the cursor where it was; at the end they throw even when the token at
  // `last` would match. A word or string is the consumed token's own text.
  const std::string& expect_word();
  const std::string& expect_string();
  void expect_symbol(std::string_view s);
  void expect_keyword(std::string_view s);
  void expect_newline();
  void expect_indent();
  void expect_dedent();

  // The body of a statement, as a cursor of its own; this one moves past it.
  // At a NEWLINE followed by INDENT: the block's lines without its INDENT and
  // DEDENT, nested blocks whole. Elsewhere: the rest of the line with its
  // NEWLINE. Throws "block expected", "unterminated line" or "indent
  // unmatched by dedent".
  token_cursor take_block();
  // Moves to the start of the next statement at this level (or to `last`),
  // past the rest of this one and its indented block. Never throws.
  void skip_statement();

  const token* position;
  const token* last;

 private:
  bool is(int type, std::string_view text) const {
    return !at_end() && position->type == type && position->text == text;
  }
  // Consumes a token of `type` or throws `description`.
  void expect(int type, const std::string& description);
};

// Throws parse_error naming the cursor's current token (the one at `last` at
// the end).
[[noreturn]] void throw_parse_error(const token_cursor& cursor, const std::string& description);

}  // namespace corvane::vantrel
