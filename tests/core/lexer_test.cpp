#include "core/lexer.hpp"

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utf8.h>

#include "names/qstring.hpp"
#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"
#include "util/exception.hpp"
#include "util/fs/path.hpp"
#include "util/log.hpp"

namespace corvane {
namespace {

using corvane::testing::log_capture;

struct logged_line {
  int level;
  std::string text;
  bool operator==(const logged_line&) const = default;
};

void PrintTo(const logged_line& line, std::ostream* out) { *out << line.level << ": " << line.text; }

// The captured lines without their "[time tag] " head and line end.
std::vector<logged_line> texts_of(const log_capture& log) {
  std::vector<logged_line> result;
  for (const log_capture::entry& e : log.entries()) {
    std::string text = e.line.substr(e.line.find("] ") + 2);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    result.push_back({e.level, std::move(text)});
  }
  return result;
}

std::vector<token> lex(const std::string& text, bool hash_comments = false) {
  const lexer_options options{hash_comments};
  return tokenize(text.data(), text.size(), qstring("t.txt"), &options);
}

// One token as kind letter (Y symbol, W word, S string, Q single-quoted,
// R resource), text in parentheses with odd bytes as \xNN, line:column.
std::string brief(const std::vector<token>& tokens) {
  std::string out;
  for (const token& t : tokens) {
    if (!out.empty()) out += ' ';
    out += "YWSQR"[t.kind];
    out += '(';
    for (char c : t.text.str()) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7f) {
        out += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        out += hex;
      }
    }
    out += ')' + std::to_string(t.line) + ':' + std::to_string(t.column);
  }
  return out;
}

logged_line error_at(int line, int column, const std::string& message) {
  return {log_error, "Lexer error in file \"t.txt\" at line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": " + message};
}

logged_line warning_at(int line, int column, const std::string& message) {
  return {log_warning, "Lexer warning in file \"t.txt\" at line " + std::to_string(line) + ", column " +
                           std::to_string(column) + ": " + message};
}

struct lex_case {
  std::string text;
  std::string tokens;
  std::vector<logged_line> messages = {};
  bool hash_comments = false;
};

// The tokens scan_tokens finds, with their texts interned afterwards.
std::vector<token> scan(const std::string& text, bool hash_comments) {
  const lexer_options options{hash_comments};
  const qstring file("t.txt");
  std::vector<token> tokens;
  for (scanned_token& t : scan_tokens(text.data(), text.size(), file, &options))
    tokens.emplace_back(file, t.line, t.column, t.kind, qstring(std::move(t.text)));
  return tokens;
}

// Both entries of the lexer: they must find the same tokens and messages.
void check(const std::vector<lex_case>& cases) {
  for (const lex_case& c : cases) {
    for (auto* run : {&lex, &scan}) {
      log_capture log;
      const std::vector<token> tokens = run(c.text, c.hash_comments);
      EXPECT_EQ(brief(tokens), c.tokens) << "text: " << c.text << (run == &scan ? " (scan_tokens)" : "");
      EXPECT_EQ(texts_of(log), c.messages) << "text: " << c.text << (run == &scan ? " (scan_tokens)" : "");
    }
  }
}

TEST(Lexer, PositionsFollowLineEndsAndTabStops) {
  check({
      {"", ""},
      {"   /* only a comment */  ", ""},
      {"a\n  b\n\n   c", "W(a)1:1 W(b)2:3 W(c)4:4"},
      {"/* one\ntwo */ w", "W(w)2:8"},
      {"a /* never closed\n b", "W(a)1:1"},
      {"/* /* not nested */ x */", "W(x)1:21 Y(*)1:23 Y(/)1:24"},
      {"\tw", "W(w)1:5", {error_at(1, 1, "Unrecognized character: \t (0x09)")}},
      {"ab\tc \t\td",
       "W(ab)1:1 W(c)1:5 W(d)1:13",
       {error_at(1, 3, "Unrecognized character: \t (0x09)"), error_at(1, 7, "Unrecognized character: \t (0x09)"),
        error_at(1, 9, "Unrecognized character: \t (0x09)")}},
      // CR LF is one line end; a lone CR is one too. Both are still logged.
      {"a\r\nb\rc",
       "W(a)1:1 W(b)2:1 W(c)3:1",
       {error_at(1, 2, "Unrecognized character: \r (0x0d)"), error_at(2, 2, "Unrecognized character: \r (0x0d)")}},
      // Columns count bytes.
      {"\"\xC3\xA9\" x", "S(\\xc3\\xa9)1:1 W(x)1:6"},
  });
}

TEST(Lexer, CommentsBlanksAndBackslashes) {
  check({
      {"a # b", "W(a)1:1", {}, true},
      {"a # b\nc", "W(a)1:1 W(c)2:1", {}, true},
      {"a # b", "W(a)1:1 W(b)1:5", {error_at(1, 3, "Unrecognized character: # (0x23)")}},
      {"x//y", "W(x)1:1 Y(/)1:2 Y(/)1:3 W(y)1:4"},
      {"a/", "W(a)1:1 Y(/)1:2"},
      {"a \\\nb", "W(a)1:1 W(b)2:1"},
      {"a \\ b", "W(a)1:1 W(b)1:5", {error_at(1, 4, "'\\' at position other than end of line")}},
      {"a\\", "W(a)1:1", {error_at(1, 3, "'\\' at position other than end of line")}},
      {"\xC3", "", {error_at(1, 1, "Unrecognized character: \xC3 (0xc3)")}},
      {"a`b", "W(a)1:1 W(b)1:3", {error_at(1, 2, "Unrecognized character: ` (0x60)")}},
  });
}

TEST(Lexer, WordsAndNumbers) {
  check({
      {"1.5e-3 0x1F 10k 3.2.4 foo_2", "W(1.5e-3)1:1 W(0x1F)1:8 W(10k)1:13 W(3.2.4)1:17 W(foo_2)1:23"},
      // Only a lower-case e takes a sign, and only in a number.
      {"1E-3", "W(1E)1:1 Y(-)1:3 W(3)1:4"},
      {"1e+5 e+5 .5", "W(1e+5)1:1 W(e)1:6 Y(+)1:7 W(5)1:8 Y(.)1:10 W(5)1:11"},
      {"1e5-2 1e-+2", "W(1e5)1:1 Y(-)1:4 W(2)1:5 W(1e-)1:7 Y(+)1:10 W(2)1:11"},
      {"a.b _x", "W(a)1:1 Y(.)1:2 W(b)1:3 W(_x)1:5"},
  });
}

TEST(Lexer, SymbolsDoubleAndTakeATrailingEquals) {
  check({
      // "?" "?=" spelled apart: a literal "??=" would be a trigraph.
      {"!== === -> ?"
       "?= ~=",
       "Y(!=)1:1 Y(=)1:3 Y(==)1:5 Y(=)1:7 Y(-)1:9 Y(>)1:10 Y(?"
       "?)1:12 Y(=)1:14 Y(~)1:16 "
       "Y(=)1:17"},
      {">>= <<= &&= ||= ::= **= ++= --=",
       "Y(>>=)1:1 Y(<<=)1:5 Y(&&=)1:9 Y(||=)1:13 Y(::=)1:17 Y(**=)1:21 Y(++=)1:25 "
       "Y(--=)1:29"},
      {"!= <= >= == := += -= *= /= %= &= ^= |=",
       "Y(!=)1:1 Y(<=)1:4 Y(>=)1:7 Y(==)1:10 Y(:=)1:13 Y(+=)1:16 "
       "Y(-=)1:19 Y(*=)1:22 Y(/=)1:25 Y(%=)1:28 Y(&=)1:31 Y(^=)1:34 "
       "Y(|=)1:37"},
      {"//= ^^ !! ==", "Y(/)1:1 Y(/=)1:2 Y(^)1:5 Y(^)1:6 Y(!)1:8 Y(!)1:9 Y(==)1:11"},
      {"@,;[{()}]", "Y(@)1:1 Y(,)1:2 Y(;)1:3 Y([)1:4 Y({)1:5 Y(()1:6 Y())1:7 Y(})1:8 Y(])1:9"},
  });
}

TEST(Lexer, StringsAndEscapes) {
  check({
      {"'it\\'s' \"\\'\"", "Q(it's)1:1 S(\\')1:9"},
      {"'' \"\"", "Q()1:1 S()1:4"},
      {"\"\\b\\f\\n\\r\\t\\/\\\\\\\"\"", "S(\\x08\\x0c\\x0a\\x0d\\x09/\\\")1:1"},
      // \x is a code point in UTF-8, \X a raw byte; digits stop at a non-digit
      // or at the maximum count.
      {"\"\\xe9\\Xe9\\u00e9\\U0001F600\"", "S(\\xc3\\xa9\\xe9\\xc3\\xa9\\xf0\\x9f\\x98\\x80)1:1"},
      {"\"\\x\\x4g\\x414\\XFF\\u41\"", "S(\\x00\\x04gA4\\xffA)1:1"},
      {"\"\\q\\\"\" 'a\\\"'", "S(\\q\")1:1 Q(a\\\")1:8"},
      {"\"a\\\nb\" c", "S(ab)1:1 W(c)2:4"},
      {"\"a\nb\nc\" d",
       "S(a\\x0ab\\x0ac)1:1 W(d)3:4",
       {warning_at(1, 1, "String with embedded line break"), warning_at(1, 1, "String with embedded line break")}},
      {"a \"abc", "W(a)1:1", {error_at(1, 3, "Unterminated string")}},
      {"a 'ab\\", "W(a)1:1", {error_at(1, 3, "Unterminated string")}},
  });
}

TEST(Lexer, ResourceReferences) {
  check({
      {"$(music dir) x", "R(music dir)1:1 W(x)1:14"},
      {"$() $(a\\b\nc) d", "R()1:1 R(a\\b\\x0ac)1:5 W(d)2:4"},
      {"$x y", "W(y)1:4", {error_at(1, 2, "Malformed resource name")}},
      {"a $", "W(a)1:1", {error_at(1, 4, "Malformed resource name")}},
      {"a $(abc", "W(a)1:1", {error_at(1, 8, "Unexpected end of file while parsing resource name")}},
  });
}

TEST(Lexer, EscapesOfInvalidCodePointsThrow) {
  for (const char* text : {"\"\\ud800\"", "\"\\udfff\"", "\"\\U00110000\"", "'\\UFFFFFFFF'"})
    EXPECT_THROW(lex(text), utf8::invalid_code_point) << text;
}

TEST(Lexer, TokenPrintingForm) {
  struct Case {
    token_kind kind;
    const char* printed;
  };
  const Case cases[] = {
      {SYMBOL, "SYMBOL ('size') [File: 'data.txt' Line: 4 Column: 3]"},
      {WORD, "WORD ('size') [File: 'data.txt' Line: 4 Column: 3]"},
      {STRING, "STRING ('size') [File: 'data.txt' Line: 4 Column: 3]"},
      {SINGLE_QUOTED, "<unkown> [File: 'data.txt' Line: 4 Column: 3]"},
      {RESOURCE, "RESOURCE ('size') [File: 'data.txt' Line: 4 Column: 3]"},
      {END_OF_FILE, "EOF [File: 'data.txt' Line: 4 Column: 3]"},
      {static_cast<token_kind>(9), "<unkown> [File: 'data.txt' Line: 4 Column: 3]"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    out << token(qstring("data.txt"), 4, 3, c.kind, qstring("size"));
    EXPECT_EQ(out.str(), c.printed);
  }
}

// Whatever the bytes, the quoted form the text encoder writes reads back as
// the same bytes.
TEST(Lexer, QuotedNamesLexBackToTheirBytes) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> length(0, 40), any_byte(0, 255), code_point(0, 0x10FFFF);
  for (int round = 0; round < 400; ++round) {
    std::string raw;
    for (int i = length(random); i > 0; --i) raw += static_cast<char>(any_byte(random));
    std::string utf8_text;
    for (int i = length(random) / 4; i > 0; --i) {
      const auto cp = static_cast<char32_t>(code_point(random));
      if (cp < 0xD800 || cp > 0xDFFF) utf8::append(cp, std::back_inserter(utf8_text));
    }
    for (char quote : {'\'', '"'}) {
      const std::string quoted[] = {qstring(raw).quote(quote, true).str(),
                                    qstring(utf8_text).quote(quote, false).str()};
      const std::string* originals[] = {&raw, &utf8_text};
      for (int mode = 0; mode < 2; ++mode) {
        log_capture log;
        const std::vector<token> tokens = lex(quoted[mode]);
        ASSERT_EQ(tokens.size(), 1u) << quoted[mode];
        EXPECT_EQ(tokens[0].kind, quote == '"' ? STRING : SINGLE_QUOTED);
        EXPECT_EQ(tokens[0].text.str(), *originals[mode]) << quoted[mode];
        EXPECT_TRUE(log.entries().empty()) << quoted[mode];
      }
    }
  }
}

TEST(Lexer, FilesAreReadAsTextAndNamedByTheirPath) {
  corvane::testing::temp_folder folder;
  folder.put("b.txt", "\xef\xbb\xbf" "a # note\r\n  b\r\n");
  const fs::path file(folder.root_name() + "/a.txt|" + folder.root_name() + "/b.txt");
  const lexer_options options{true};
  log_capture log;
  const std::vector<token> tokens = tokenize_file(file, &options);
  EXPECT_EQ(brief(tokens), "W(a)1:1 W(b)2:3");
  EXPECT_EQ(tokens.front().file.str(), file.to_string());
  EXPECT_TRUE(log.entries().empty());

  EXPECT_THROW(tokenize_file(fs::path(folder.root_name() + "/a.txt"), &options), file_not_found);
}

}  // namespace
}  // namespace corvane
