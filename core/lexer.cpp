/*
 * Turns source text into tokens with line and column in a single forward pass. The lexer's run
 * loop skips blanks and comments, chooses a reader by the next byte, and the reader hands its
 * finished token to a sink; the two sinks differ only in the token type they store. Malformed
 * input is logged and scanning goes on, but an invalid code point in an escape throws out of the
 * entry points. The cursor and its line and column must advance together, which is why readers
 * move through the step functions. The end of input adds no token.
 */
#include "core/lexer.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include <utf8.h>

#include "util/fs/path.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane {

namespace {

constexpr int tab_width = 4;

// Setting bit 0x20 folds upper case onto lower case. Bytes from 0x80 up stay outside the range, so
// only ASCII letters pass.
constexpr bool is_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool is_word_char(unsigned char c) { return c == '_' || is_letter(c) || is_digit(c); }

int hex_value(unsigned char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The cast keeps bytes above 0x7F from becoming negative indexes where char is signed.
constexpr std::array<bool, 256> char_set(std::string_view chars) {
  std::array<bool, 256> set{};
  for (char c : chars) set[static_cast<unsigned char>(c)] = true;
  return set;
}

constexpr auto symbol_chars = char_set("@-+*/%|^&=<>!~,.;:?[{()}]");
// A symbol made of these may double: ">>", "&&", "::", "??" ...
constexpr auto doubling_chars = char_set("><&|:*+-?");
// A symbol starting with one of these may take a trailing "=".
constexpr auto assign_chars = char_set("!<>=:+-*/%&^|");

// Sink is called as sink(line, column, kind, std::string&&) for each token in
// source order.
template <typename Sink>
class lexer {
 public:
  lexer(const char* text, std::size_t size, const qstring& file, const lexer_options& options, Sink& sink)
      : text(text), size(size), file(file), options(options), sink(sink) {}

  // Every branch consumes at least one byte, which is what ends the loop. Digits count as word
  // characters, so numbers go to read_word too.
  void run() {
    for (;;) {
      skip_blanks_and_comments();
      if (at_end()) return;
      const auto c = byte();
      if (c == '\n')
        step();
      else if (c == '"' || c == '\'')
        read_string(c);
      else if (c == '$')
        read_resource();
      else if (is_word_char(c))
        read_word();
      else if (symbol_chars[c])
        read_symbol();
      else
        unrecognized_character();
    }
  }

 private:
  struct position {
    std::int32_t line;
    std::int32_t column;
  };

  bool at_end() const { return pos == size; }
  unsigned char byte() const { return static_cast<unsigned char>(text[pos]); }
  bool next_is(char c) const { return pos + 1 < size && text[pos + 1] == c; }
  position here() const { return {line, column}; }

  // Steps over the current byte, tracking lines and tab stops.
  void step() {
    const char c = text[pos++];
    if (c == '\n') {
      new_line();
    } else if (c == '\r') {
      // In CR LF the LF ends the line.
      if (at_end() || text[pos] != '\n') new_line();
    } else if (c == '\t') {
      // Moves to the next stop at 1, 5, 9 and so on: from column 3 it adds 4 - 2 and lands on 5,
      // from column 5 it lands on 9.
      column += tab_width - (column - 1) % tab_width;
    } else {
      ++column;
    }
  }
  // For bytes known to be no line end and no tab.
  void step_plain(std::size_t count) {
    // Columns count bytes, so a two-byte UTF-8 character advances them by two.
    pos += count;
    column += static_cast<std::int32_t>(count);
  }
  void new_line() {
    ++line;
    column = 1;
  }

  // The location text is formatted first and then fills the leading "%s" of `format`, so a format
  // passed here must begin with one.
  template <typename... Args>
  void report(int level, position at, const char* format, Args&&... args) const {
    const char* prefix = level == log_warning ? "Lexer warning in file \"%s\" at line %s, column %s"
                                              : "Lexer error in file \"%s\" at line %s, column %s";
    log(level,
        format_string(format, format_string(prefix, file.str(), at.line, at.column), std::forward<Args>(args)...));
  }

  void add(position at, token_kind kind, std::string&& content) { sink(at.line, at.column, kind, std::move(content)); }

  void skip_blanks_and_comments() {
    while (!at_end()) {
      const auto c = byte();
      if (c == ' ') {
        step_plain(1);
      } else if (c == '#' && options.hash_comments) {
        while (!at_end() && text[pos] != '\n') step();
      } else if (c == '/' && next_is('*')) {
        step_plain(2);
        // Block comments do not nest; an unclosed one runs to the end.
        while (!at_end()) {
          if (text[pos] == '*' && next_is('/')) {
            step_plain(2);
            break;
          }
          step();
        }
      } else if (c == '\\') {
        // Outside strings a backslash just before a line feed is skipped along with it. Otherwise
        // only the backslash is consumed, and the next character is read as usual.
        step_plain(1);
        if (!at_end() && text[pos] == '\n')
          step();
        else
          report(log_error, here(), "%s: '\\' at position other than end of line");
      } else {
        return;
      }
    }
  }

  void unrecognized_character() {
    const auto c = byte();
    // One byte is reported and skipped at a time, so a stray two-byte UTF-8 character gives two
    // reports.
    report(log_error, here(), "%s: Unrecognized character: %s (0x%02x)", std::string(1, static_cast<char>(c)),
           static_cast<unsigned>(c));
    step();
  }

  // Takes identifiers and numbers alike as WORD. "1.5e-3" is one token because it starts with a
  // digit, while "a.b" splits into three. The sign rule looks only at the byte just before, so
  // "1E-3" splits into "1E", "-" and "3".
  void read_word() {
    const position at = here();
    const std::size_t start = pos;
    const bool numeric = is_digit(byte());
    bool just_took_e = false;
    std::size_t end = pos + 1;
    for (; end < size; ++end) {
      const auto c = static_cast<unsigned char>(text[end]);
      // In numbers "." joins, and a sign joins right after a lower-case e.
      const bool taken = is_word_char(c) || (numeric && (c == '.' || ((c == '+' || c == '-') && just_took_e)));
      if (!taken) break;
      just_took_e = numeric && c == 'e';
    }
    step_plain(end - start);
    add(at, WORD, std::string(text + start, end - start));
  }

  // Builds at most three characters: the first, its double, then "=". So ">>=" is one token, "==="
  // is "==" followed by "=", and "->" is two tokens because only equal characters double.
  void read_symbol() {
    const position at = here();
    const std::size_t start = pos;
    const auto c = byte();
    step_plain(1);
    if (doubling_chars[c] && !at_end() && byte() == c) step_plain(1);
    if (assign_chars[c] && !at_end() && text[pos] == '=') step_plain(1);
    add(at, SYMBOL, std::string(text + start, pos - start));
  }

  // Stops early at the first byte that is no hex digit and leaves it unread; no digits at all
  // gives 0. Eight digits just fill the 32-bit value, so callers must not ask for more.
  std::uint32_t read_hex(int max_digits) {
    std::uint32_t value = 0;
    for (int i = 0; i < max_digits && !at_end(); ++i) {
      const int digit = hex_value(byte());
      if (digit < 0) break;
      value = value * 16 + static_cast<std::uint32_t>(digit);
      step_plain(1);
    }
    return value;
  }

  static void append_utf8(std::string& out, std::uint32_t code_point) {
    // Throws utf8::invalid_code_point for surrogates and values past U+10FFFF.
    utf8::append(static_cast<char32_t>(code_point), std::back_inserter(out));
  }

  // Expects the cursor just past the backslash and not at the end, which read_string checks first.
  void read_escape(std::string& content, char quote) {
    const char e = text[pos];
    // The escaped character may be a line feed, so the line count has to be kept here.
    step();
    // Only the quote that opened the string is unescaped: inside single quotes, \" keeps its
    // backslash through the default case.
    if (e == quote) {
      content += quote;
      return;
    }
    switch (e) {
      case '\n':
        break;  // line continuation inside the string
      case '\\':
        content += '\\';
        break;
      case 'b':
        content += '\b';
        break;
      case 'f':
        content += '\f';
        break;
      case 'n':
        content += '\n';
        break;
      case 'r':
        content += '\r';
        break;
      case 't':
        content += '\t';
        break;
      case '/':
        content += '/';
        break;
      case 'x':
        // The value is a code point here but a raw byte in the upper-case form: \xE9 appends the
        // two bytes C3 A9, \XE9 the single byte E9.
        append_utf8(content, read_hex(2));
        break;
      case 'X':
        content += static_cast<char>(read_hex(2));
        break;
      case 'u':
        append_utf8(content, read_hex(4));
        break;
      case 'U':
        append_utf8(content, read_hex(8));
        break;
      default:
        // An unknown escape is kept whole: \d stays a backslash and a d.
        content += '\\';
        content += e;
    }
  }

  // Errors and warnings carry the position of the opening quote. An unterminated string adds no
  // token, and since it has run to the end of the input, scanning finishes there.
  void read_string(char quote) {
    const position at = here();
    step_plain(1);
    std::string content;
    for (;;) {
      if (at_end()) {
        report(log_error, at, "%s: Unterminated string");
        return;
      }
      const char c = text[pos];
      if (c == quote) {
        step_plain(1);
        add(at, quote == '"' ? STRING : SINGLE_QUOTED, std::move(content));
        return;
      }
      if (c == '\\') {
        step_plain(1);
        if (at_end()) continue;  // reported as unterminated above
        read_escape(content, quote);
        continue;
      }
      // The line break still becomes part of the content. One escaped by a backslash goes through
      // read_escape instead, giving neither a warning nor content.
      if (c == '\n') report(log_warning, at, "%s: String with embedded line break");
      content += c;
      step();
    }
  }

  // The name is everything up to the first ")", taken verbatim without escapes or nesting:
  // $(a(b)c) yields "a(b" and leaves "c)" to be read as further tokens.
  void read_resource() {
    const position at = here();
    step_plain(1);
    if (at_end() || text[pos] != '(') {
      report(log_error, here(), "%s: Malformed resource name");
      if (!at_end()) step();
      return;
    }
    step_plain(1);
    const std::size_t start = pos;
    while (!at_end() && text[pos] != ')') step();
    if (at_end()) {
      report(log_error, here(), "%s: Unexpected end of file while parsing resource name");
      return;
    }
    std::string name(text + start, pos - start);
    step_plain(1);
    add(at, RESOURCE, std::move(name));
  }

  // The text is bounded by `size` and needs no terminating null. The reference members below must
  // outlive the run.
  const char* const text;
  const std::size_t size;
  const qstring& file;
  const lexer_options& options;
  std::size_t pos = 0;
  std::int32_t line = 1;
  std::int32_t column = 1;
  Sink& sink;
};

const char* kind_name(token_kind kind) {
  switch (kind) {
    case SYMBOL:
      return "SYMBOL";
    case WORD:
      return "WORD";
    case STRING:
      return "STRING";
    case RESOURCE:
      return "RESOURCE";
    case END_OF_FILE:
      return "EOF";
    default:
      return "<unkown>";  // sic: the diagnostic text has always read so
  }
}

}  // namespace

token::token(const qstring& file, std::int32_t line, std::int32_t column, token_kind kind, const qstring& text)
    : kind(kind), text(text), file(file), line(line), column(column) {}

// Stricter than what read_word accepts: "1.5" can be a WORD token but is no word here. A leading
// digit is allowed.
bool is_word(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return is_word_char(c); });
}

// `options` is dereferenced unconditionally, so it must not be null; the same holds for
// scan_tokens.
std::vector<token> tokenize(const char* text, std::size_t size, const qstring& file, const lexer_options* options) {
  std::vector<token> tokens;
  auto intern = [&](std::int32_t line, std::int32_t column, token_kind kind, std::string&& content) {
    tokens.emplace_back(file, line, column, kind, qstring(std::move(content)));
  };
  lexer(text, size, file, *options, intern).run();
  return tokens;
}

std::vector<scanned_token> scan_tokens(const char* text, std::size_t size, const qstring& file,
                                       const lexer_options* options) {
  std::vector<scanned_token> tokens;
  auto keep = [&](std::int32_t line, std::int32_t column, token_kind kind, std::string&& content) {
    tokens.push_back({kind, std::move(content), line, column});
  };
  lexer(text, size, file, *options, keep).run();
  return tokens;
}

std::vector<token> tokenize_file(const fs::path& file, const lexer_options* options) {
  const qstring name(file.to_string());
  // Token contents are copied out of this buffer during the scan, so it may end with the call.
  const std::string text = file.read_text();
  return tokenize(text.data(), text.size(), name, options);
}

std::ostream& operator<<(std::ostream& out, const token& t) {
  out << kind_name(t.kind);
  if (t.kind == SYMBOL || t.kind == WORD || t.kind == STRING || t.kind == RESOURCE) out << " ('" << t.text << "')";
  return out << " [File: '" << t.file << "' Line: " << t.line << " Column: " << t.column << "]";
}

}  // namespace corvane
