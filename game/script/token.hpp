// The script lexer's token record, read by the compiler and by every data-file
// reader through token_cursor.
#pragma once

#include <iosfwd>
#include <string>

#include "names/qstring.hpp"

namespace corvane::vantrel {

// Plain enum so that tokens compare against WORD as well as token_type::WORD.
enum token_type : int {
  INDENT = 0,
  DEDENT = 1,
  NEWLINE = 2,
  SYMBOL = 3,  // one or two operator or punctuation characters
  WORD = 4,    // a run of word characters; numbers are words too
  STRING = 5,  // the content after escape processing, without the quotes
  END_OF_FILE = 6,  // printed "EOF"; <cstdio> owns that name as a macro
};

// An ordinary copyable value. `type` is an int so that a stray value still
// prints (as "<unkown>"); INDENT, DEDENT, NEWLINE and END_OF_FILE have an
// empty text. The position is the token's first byte (a string's opening
// quote), both counted from 1, columns in bytes. The file name is interned:
// every token of a file shares its one copy.
struct token {
  int type;
  std::string text;
  qstring file_name;
  int line;
  int column;
};

// A place in a script, as every message that names one writes it:
//   [File: 'a.txt' Line: 3 Column: 5]
std::string place_text(const std::string& file_name, int line, int column);

// Kind, the text of SYMBOL, WORD and STRING tokens, file and position:
//   WORD ('x') [File: 'a.txt' Line: 3 Column: 5]
std::ostream& operator<<(std::ostream& out, const token& t);

}  // namespace corvane::vantrel
