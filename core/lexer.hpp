// The data-file lexer: text in, a flat vector of positioned tokens out. Line
// ends make no tokens; readers rebuild structure from the token columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "names/qstring.hpp"

namespace corvane::fs {
class path;
}

namespace corvane {

// Plain enum so that both token_kind::WORD and WORD read well at call sites.
enum token_kind : std::int32_t {
  SYMBOL = 0,         // an operator of one to three characters
  WORD = 1,           // letters, digits and underscores; numbers included
  STRING = 2,         // double-quoted, escapes resolved
  SINGLE_QUOTED = 3,  // single-quoted, escapes resolved
  RESOURCE = 4,       // $(name)
  END_OF_FILE = 5,    // never produced; named so because <cstdio> owns EOF
};

struct token {
  token(const qstring& file, std::int32_t line, std::int32_t column, token_kind kind, const qstring& text);

  token_kind kind;
  // The symbol, the word, the unescaped string content or the resource name.
  qstring text;
  qstring file;
  // Position of the token's first character (a string's opening quote, a
  // resource's "$"), both counted from 1.
  std::int32_t line;
  std::int32_t column;
};

struct lexer_options {
  // "#" starts a comment running to the end of the line.
  bool hash_comments = false;
};

// Never fails on malformed text: each problem is logged with its position and
// the offending bytes are dropped. Only an escape naming an invalid code point
// throws (utf8::invalid_code_point). `options` is never null.
std::vector<token> tokenize(const char* text, std::size_t size, const qstring& file, const lexer_options* options);
// A token as the lexer finds it, before its text is interned.
struct scanned_token {
  token_kind kind;
  std::string text;
  std::int32_t line;
  std::int32_t column;
};

// The same scan as tokenize, messages included, without interning the texts:
// measures the lexer apart from the name registry.
std::vector<scanned_token> scan_tokens(const char* text, std::size_t size, const qstring& file,
                                       const lexer_options* options);
// The file's text (first alternative that reads, through decode_text, so no
// carriage return remains), named by the path's text form. A missing file
// throws file_not_found.
std::vector<token> tokenize_file(const fs::path& file, const lexer_options* options);

// Whether `text` is a non-empty run of ASCII letters, digits and "_", which
// the lexer reads back as one word.
bool is_word(std::string_view text);

// One line for diagnostics: kind, text, file, line and column.
std::ostream& operator<<(std::ostream& out, const token& t);

}  // namespace corvane
