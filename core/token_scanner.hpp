// A cursor over the lexer's tokens with typed reads. Logical lines and blocks
// come from columns: a line is a token and every following token at a greater
// column, a block every following token at the same or a greater column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/lexer.hpp"
#include "names/qstring.hpp"

namespace corvane {

// Failures throw corvane::parse_error with the file, line and column of the
// current token, or the end position when no token is left. The scanner does
// not own the tokens: the vector must outlive it and every scanner made from it.
class token_scanner {
 public:
  explicit token_scanner(const std::vector<token>& tokens);
  // The end position is the token at `last` when `end_at_last` (the caller
  // guarantees one is there), else the token before `last`.
  token_scanner(const token* first, const token* last, bool end_at_last);

  void set_end_position(bool end_at_last);

  bool at_end_of_line() const;
  // A SYMBOL or a WORD with that text.
  bool is_symbol(const std::string& symbol) const;
  bool is_keyword(const std::string& keyword) const;
  bool is_integer() const;
  bool is_float() const;

  // Unchecked: only after a test that found a token.
  void skip();
  token next();
  const token& peek() const;
  qstring read_word();
  qstring read_string();
  qstring read_single_quoted();
  qstring read_resource();
  void expect_symbol(const std::string& symbol);
  void expect_keyword(const std::string& keyword);
  void expect_end_of_line();

  std::uint64_t read_unsigned();
  std::int64_t read_integer();
  double read_float();

  token_scanner read_line();
  token_scanner read_block();

  void pop_indent();

  [[noreturn]] void fail(const std::string& message) const;

 private:
  bool in_line() const;
  qstring read_text_of(token_kind kind, const char* message);
  // Puts the cursor back on a sign whose number failed to read. A float
  // read consumes its word before failing, so this is not simply one back.
  void step_back(const token* sign);
  token_scanner read_run(bool same_column_continues);

  // Line-start columns; the top is the column of the current line's first
  // token. Empty in every scanner the program builds.
  std::vector<int> indents;
  bool at_line_start = true;
  const token* current;
  const token* end;
  // Reported when a read fails with no token left.
  qstring end_file;
  std::int32_t end_line = 0;
  std::int32_t end_column = 0;
};

}  // namespace corvane
