#include "game/script/lexer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <boost/spirit/include/classic_position_iterator.hpp>

#include "game/script/token_storage.hpp"
#include "util/log.hpp"

namespace corvane::vantrel {

namespace {

using char_cursor = boost::spirit::classic::position_iterator<const char*>;
using boost::spirit::classic::file_position;

constexpr unsigned tab_width = 4;

// Byte classes, indexed by the byte as unsigned char.
constexpr std::array<bool, 256> byte_table(const char* members) {
  std::array<bool, 256> table{};
  for (const char* c = members; *c; ++c) table[static_cast<unsigned char>(*c)] = true;
  return table;
}

constexpr auto word_bytes =
    byte_table("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$@");
constexpr auto symbol_bytes = byte_table("-+*/%|^&=<>!~,.;:?[{()}]");
// Symbols that take a directly following "=" as their second character.
constexpr auto before_equals_bytes = byte_table("!<>=");

bool in(const std::array<bool, 256>& table, char c) { return table[static_cast<unsigned char>(c)]; }

// One run of tokenize: a forward pass with at most one byte of lookahead.
class lexer_run {
 public:
  lexer_run(const std::string& text, std::vector<token>& tokens, const std::string& file_name)
      : cursor(text.data(), text.data() + text.size(), file_position(file_name)),
        text_end(text.data() + text.size()),
        tokens(tokens),
        file_name(file_name) {
    cursor.set_tabchars(tab_width);
  }

  void run() {
    while (start_logical_line()) {
      depth = 0;
      token_loop();
    }
    end_of_text();
  }

 private:
  struct place {
    int line, column;
  };

  bool at_end() const { return cursor.base() == text_end; }
  char peek() const { return *cursor.base(); }
  void advance() { ++cursor; }
  place here() const {
    const file_position& position = cursor.get_position();
    return {position.line, position.column};
  }

  void emit(int type, std::string text, place at) {
    tokens.push_back(token{type, std::move(text), file_name, at.line, at.column});
  }
  void emit(int type, place at) { emit(type, std::string(), at); }

  void error(place at, std::string_view description) {
    std::string line = lexer_error_prefix(file_name, at.line, at.column);
    line += ": ";
    line += description;
    log(log_error, line);
  }

  // Skips blank and comment lines and sets the indentation of the next code
  // line; false at the end of the text.
  bool start_logical_line() {
    for (;;) {
      int spaces = 0;
      for (; !at_end() && peek() == ' '; advance()) ++spaces;
      if (at_end()) return false;
      if (peek() != '\n' && peek() != '#') {
        indent_to(spaces);
        return true;
      }
      while (!at_end() && peek() != '\n') advance();
      if (!at_end()) advance();
    }
  }

  void indent_to(int spaces) {
    const place at = here();
    // However deep the line, one INDENT: the next level is the line's own.
    if (spaces > indents.back()) {
      emit(INDENT, at);
      indents.push_back(spaces);
    }
    while (spaces < indents.back()) {
      emit(DEDENT, at);
      indents.pop_back();
    }
    // The stack stays as it is: a later line at this count opens a block.
    if (spaces != indents.back()) error(at, "Indentation error");
  }

  // The tokens of one logical line, through its NEWLINE.
  void token_loop() {
    for (;;) {
      if (at_end()) break;
      const char c = peek();
      if (c == '\n') {
        advance();
        break;
      }
      if (c == '"')
        string_literal();
      else if (in(word_bytes, c))
        word();
      else if (in(symbol_bytes, c))
        symbol();
      else
        unrecognized(c);
      skip_between_tokens();
    }
    end_of_line();
  }

  void word() {
    const place at = here();
    const char* first = cursor.base();
    while (!at_end() && in(word_bytes, peek())) advance();
    emit(WORD, std::string(first, cursor.base()), at);
  }

  void symbol() {
    const place at = here();
    const char* first = cursor.base();
    const char c = peek();
    advance();
    if (in(before_equals_bytes, c) && !at_end() && peek() == '=') advance();
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // At depth 0 the bracket is reported and kept; the depth stays 0.
      if (depth == 0)
        error(at, "Unmatched bracket");
      else
        --depth;
    }
    emit(SYMBOL, std::string(first, cursor.base()), at);
  }

  void string_literal() {
    const place at = here();
    advance();
    std::string text;
    for (;;) {
      if (at_end()) return error(here(), "Unterminated string");
      const char c = peek();
      advance();
      if (c == '"') break;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (at_end()) return error(here(), "Unterminated string");
      const char escaped = peek();
      advance();
      switch (escaped) {
        case '\\': text += '\\'; break;
        case 'n': text += '\n'; break;
        case '"': text += '"'; break;
        case '\n': break;  // continued on the next line, its spaces included
        default:
          text += '\\';
          text += escaped;
      }
    }
    emit(STRING, std::move(text), at);
  }

  // One message per byte, logged as it is met: nothing of a long run of
  // such bytes is held. Built on the stack, without a format text: in a file
  // of nothing else each allocation or format would cost more than the lexing.
  void unrecognized(char c) {
    // The code as a signed byte widened to int, in lower-case hexadecimal of
    // at least two digits, as the message has always shown it: 0xC3 reads
    // (0xffffffc3).
    const auto code = static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c)));
    constexpr std::string_view lead = "Unrecognized character: ";
    const std::string_view open = code < 0x10 ? " (0x0" : " (0x";
    char description[lead.size() + 1 + 5 + 8 + 1];
    char* out = std::copy(lead.begin(), lead.end(), description);
    *out++ = c;
    out = std::copy(open.begin(), open.end(), out);
    out = std::to_chars(out, std::end(description), code, 16).ptr;
    *out++ = ')';
    error(here(), std::string_view(description, static_cast<std::size_t>(out - description)));
    advance();
  }

  // Spaces, comments, line continuations and, inside brackets, line feeds.
  void skip_between_tokens() {
    while (!at_end()) {
      const char c = peek();
      if (c == ' ' || (c == '\n' && depth > 0)) {
        advance();
      } else if (c == '#') {
        while (!at_end() && peek() != '\n') advance();
      } else if (c == '\\') {
        advance();
        if (!at_end() && peek() == '\n')
          advance();
        else
          error(here(), "'\\' at position other than end of line");
      } else {
        return;
      }
    }
  }

  // After the line feed (or at the end of the text): a NEWLINE at the next
  // line's start.
  void end_of_line() {
    // Line feeds inside brackets are skipped, so only the end of the text
    // gets here with brackets open.
    if (depth > 0) error(here(), "Unmatched bracket");
    emit(NEWLINE, here());
  }

  void end_of_text() {
    const place at = here();
    for (; indents.size() > 1; indents.pop_back()) emit(DEDENT, at);
    emit(END_OF_FILE, at);
  }

  char_cursor cursor;
  const char* const text_end;
  std::vector<token>& tokens;
  // Interned once, so that a token's copy is a count, not an allocation.
  const qstring file_name;
  // Indentations of the open blocks, innermost last. The bottom 0 is never
  // popped: no line has fewer spaces.
  std::vector<int> indents{0};
  // Brackets open on the current logical line, the three kinds on one count;
  // 0 at the start of every logical line, never negative.
  int depth = 0;
};

}  // namespace

void tokenize(const std::string& text, std::vector<token>& tokens, const std::string& file_name) {
  // Script text runs at about one token per four bytes: room for that up
  // front spares the moves of repeated growth.
  reserve_tokens(tokens, text.size() / 4 + 16);
  lexer_run(text, tokens, file_name).run();
}

// Sized once, with room for the message that follows it.
std::string lexer_error_prefix(const std::string& file_name, int line, int column) {
  std::string prefix;
  prefix.reserve(file_name.size() + 96);
  prefix += "Lexer error in file \"";
  prefix += file_name;
  prefix += "\" at line ";
  prefix += std::to_string(line);
  prefix += ", column ";
  prefix += std::to_string(column);
  return prefix;
}

}  // namespace corvane::vantrel
