/*
 * Fixes the exact tokens, positions and error messages that tokenize produces for small texts.
 * Each table case is lexed while a log_capture listens; the tokens are then turned into short
 * strings by brief and compared with the expected list, and the logged messages with the expected
 * errors. Both lists are checked for every case, because the lexer reports an error and carries
 * on, so the tokens around a bad byte matter as much as the message. Separate tests cover
 * appending to a filled vector and the printed form of a token.
 */
#include "game/script/lexer.hpp"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using corvane::testing::log_capture;

// Goes through the stream operator, so each comparison of strings also tests the printed format.
std::string printed(const token& t) {
  std::ostringstream out;
  out << t;
  return out.str();
}

// Each token printed, with its " [File: 'a.txt' Line: L Column: C]" tail
// shortened to " L:C" so that tables stay readable.
std::vector<std::string> brief(const std::vector<token>& tokens) {
  std::vector<std::string> out;
  for (const token& t : tokens) {
    std::string line = printed(t);
    const std::string tail = " [File: 'a.txt' Line: " + std::to_string(t.line) +
                             " Column: " + std::to_string(t.column) + "]";
    // The tail is checked before it is cut off; otherwise a wrong file name or position format
    // would vanish from the short form unnoticed.
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    line.resize(line.size() - tail.size());
    out.push_back(line + " " + std::to_string(t.line) + ":" + std::to_string(t.column));
  }
  return out;
}

// Takes the prefix from lexer_error_prefix, so the tables fix where an error is reported and how
// it is described, while the prefix's wording follows that function.
std::string error_at(int line, int column, const std::string& description) {
  return lexer_error_prefix("a.txt", line, column) + ": " + description;
}

TEST(ScriptLexer, WorkedExamplePrintsItsTokens) {
  std::vector<token> tokens;
  // Must exist before tokenize runs, or messages logged by the call would be missed.
  log_capture log;
  tokenize("if x:\n    y = 1 # c\nz", tokens, "a.txt");
  std::vector<std::string> lines;
  for (const token& t : tokens) lines.push_back(printed(t));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "WORD ('if') [File: 'a.txt' Line: 1 Column: 1]",
                       "WORD ('x') [File: 'a.txt' Line: 1 Column: 4]",
                       "SYMBOL (':') [File: 'a.txt' Line: 1 Column: 5]",
                       "NEWLINE [File: 'a.txt' Line: 2 Column: 1]",
                       "INDENT [File: 'a.txt' Line: 2 Column: 5]",
                       "WORD ('y') [File: 'a.txt' Line: 2 Column: 5]",
                       "SYMBOL ('=') [File: 'a.txt' Line: 2 Column: 7]",
                       "WORD ('1') [File: 'a.txt' Line: 2 Column: 9]",
                       "NEWLINE [File: 'a.txt' Line: 3 Column: 1]",
                       "DEDENT [File: 'a.txt' Line: 3 Column: 1]",
                       "WORD ('z') [File: 'a.txt' Line: 3 Column: 1]",
                       "NEWLINE [File: 'a.txt' Line: 3 Column: 2]",
                       "EOF [File: 'a.txt' Line: 3 Column: 2]",
                   }));
  EXPECT_TRUE(log.texts(4).empty());
}

// One row of the tables: a text and everything the lexer must say about it.
struct lex_case {
  const char* name;
  std::string text;
  // In the short form made by brief, such as "WORD ('a') 1:1".
  std::vector<std::string> tokens;
  // In the order logged; an empty list demands that nothing was logged.
  std::vector<std::string> errors;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// lex_case. Without it a failure would show the struct as raw bytes.
void PrintTo(const lex_case& c, std::ostream* out) { *out << c.name; }

class ScriptLexerCases : public ::testing::TestWithParam<lex_case> {};

TEST_P(ScriptLexerCases, YieldTokensAndErrors) {
  const lex_case& c = GetParam();
  std::vector<token> tokens;
  log_capture log;
  tokenize(c.text, tokens, "a.txt");
  // Compares whole lists, so a surplus or missing token fails as well as a wrong one.
  EXPECT_EQ(brief(tokens), c.tokens);
  EXPECT_EQ(log.texts(4), c.errors);
}

// Where NEWLINE, INDENT and DEDENT appear. A text without tokens gives EOF alone, and one without
// a final line feed still gets its NEWLINE. Lines that are blank or only a comment don't touch the
// indentation: " #" inside a block two deep closes nothing. Inside brackets, or after a backslash
// at the line's end, the next line's indentation is ignored too. A tab is an error but still moves
// to the next stop, at columns 5, 9 and so on: after "ab" it starts at 3 and 'c' lands on 5.
INSTANTIATE_TEST_SUITE_P(
    Layout, ScriptLexerCases,
    ::testing::Values(
        lex_case{"Empty", "", {"EOF 1:1"}, {}},
        lex_case{"BlankAndCommentLinesOnly", "  \n# c\n   # d", {"EOF 3:7"}, {}},
        lex_case{"BlockWithFinalLineFeed",
                 "a\n  b\nc\n",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "INDENT 2:3", "WORD ('b') 2:3", "NEWLINE 3:1",
                  "DEDENT 3:1", "WORD ('c') 3:1", "NEWLINE 4:1", "EOF 4:1"},
                 {}},
        lex_case{"BlockWithoutFinalLineFeed",
                 "a\n  b\nc",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "INDENT 2:3", "WORD ('b') 2:3", "NEWLINE 3:1",
                  "DEDENT 3:1", "WORD ('c') 3:1", "NEWLINE 3:2", "EOF 3:2"},
                 {}},
        lex_case{"EndInsideTwoBlocks",
                 "a\n  b\n      c\n",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "INDENT 2:3", "WORD ('b') 2:3", "NEWLINE 3:1",
                  "INDENT 3:7", "WORD ('c') 3:7", "NEWLINE 4:1", "DEDENT 4:1", "DEDENT 4:1", "EOF 4:1"},
                 {}},
        lex_case{"BlankLinesInsideBlockAreNotExamined",
                 "a\n  b\n\n #\n  c",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "INDENT 2:3", "WORD ('b') 2:3", "NEWLINE 3:1",
                  "WORD ('c') 5:3", "NEWLINE 5:4", "DEDENT 5:4", "EOF 5:4"},
                 {}},
        lex_case{"BracketsJoinLines",
                 "x = (1 +\n   2)",
                 {"WORD ('x') 1:1", "SYMBOL ('=') 1:3", "SYMBOL ('(') 1:5", "WORD ('1') 1:6", "SYMBOL ('+') 1:8",
                  "WORD ('2') 2:4", "SYMBOL (')') 2:5", "NEWLINE 2:6", "EOF 2:6"},
                 {}},
        lex_case{"BackslashContinuesLine",
                 "a \\\n      b\nc",
                 {"WORD ('a') 1:1", "WORD ('b') 2:7", "NEWLINE 3:1", "WORD ('c') 3:1", "NEWLINE 3:2", "EOF 3:2"},
                 {}},
        lex_case{"CommentAfterTokenKeepsNewline",
                 "a # (x\nb",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "WORD ('b') 2:1", "NEWLINE 2:2", "EOF 2:2"},
                 {}},
        lex_case{"TabMovesToNextStop",
                 "ab\tc",
                 {"WORD ('ab') 1:1", "WORD ('c') 1:5", "NEWLINE 1:6", "EOF 1:6"},
                 {error_at(1, 3, "Unrecognized character: \t (0x09)")}}));

// The lexer knows no number syntax: '.' and '-' are symbols, so "3.5" is three tokens and "-1" is
// two, and joining them is left to the parser. A '=' is taken into the symbol before it just for
// '<', '>', '!' and '=', once: "<==" gives "<=" and "=", while "+=" stays two symbols. The
// brackets in the last case are balanced because an open one would log an error at the end.
INSTANTIATE_TEST_SUITE_P(
    Words, ScriptLexerCases,
    ::testing::Values(
        lex_case{"NumbersArePlainWords",
                 "3.5 -1 0x1f",
                 {"WORD ('3') 1:1", "SYMBOL ('.') 1:2", "WORD ('5') 1:3", "SYMBOL ('-') 1:5", "WORD ('1') 1:6",
                  "WORD ('0x1f') 1:8", "NEWLINE 1:12", "EOF 1:12"},
                 {}},
        lex_case{"DollarAndAtAreWordBytes", "a$b@c?d",
                 {"WORD ('a$b@c') 1:1", "SYMBOL ('?') 1:6", "WORD ('d') 1:7", "NEWLINE 1:8", "EOF 1:8"}, {}},
        lex_case{"OnlyComparisonsTakeEquals",
                 "<== != >= && += -> ||",
                 {"SYMBOL ('<=') 1:1", "SYMBOL ('=') 1:3", "SYMBOL ('!=') 1:5", "SYMBOL ('>=') 1:8",
                  "SYMBOL ('&') 1:11", "SYMBOL ('&') 1:12", "SYMBOL ('+') 1:14", "SYMBOL ('=') 1:15",
                  "SYMBOL ('-') 1:17", "SYMBOL ('>') 1:18", "SYMBOL ('|') 1:20", "SYMBOL ('|') 1:21",
                  "NEWLINE 1:22", "EOF 1:22"},
                 {}},
        lex_case{"EqualsAtTheEnd", "a ==", {"WORD ('a') 1:1", "SYMBOL ('==') 1:3", "NEWLINE 1:5", "EOF 1:5"}, {}},
        lex_case{"AllSymbolBytes",
                 "*/%^~,;:[{}]",
                 {"SYMBOL ('*') 1:1", "SYMBOL ('/') 1:2", "SYMBOL ('%') 1:3", "SYMBOL ('^') 1:4",
                  "SYMBOL ('~') 1:5", "SYMBOL (',') 1:6", "SYMBOL (';') 1:7", "SYMBOL (':') 1:8",
                  "SYMBOL ('[') 1:9", "SYMBOL ('{') 1:10", "SYMBOL ('}') 1:11", "SYMBOL (']') 1:12",
                  "NEWLINE 1:13", "EOF 1:13"},
                 {}}));

INSTANTIATE_TEST_SUITE_P(
    Strings, ScriptLexerCases,
    ::testing::Values(
        lex_case{"UnknownEscapeKeepsBackslash", "\"a\\qb\"", {"STRING ('a\\qb') 1:1", "NEWLINE 1:7", "EOF 1:7"}, {}},
        lex_case{"KnownEscapes",
                 "\"a\\nb\\\\c\\\"d\"",
                 {"STRING ('a\nb\\c\"d') 1:1", "NEWLINE 1:13", "EOF 1:13"},
                 {}},
        lex_case{"BrokenByBackslashLineFeed",
                 "x \"a\\\n  b\" y",
                 {"WORD ('x') 1:1", "STRING ('a  b') 1:3", "WORD ('y') 2:6", "NEWLINE 2:7", "EOF 2:7"},
                 {}},
        lex_case{"RawBytesKept",
                 "\"#\t\n\xc3\xa9\"",
                 {"STRING ('#\t\n\xc3\xa9') 1:1", "NEWLINE 2:4", "EOF 2:4"},
                 {}},
        lex_case{"Unterminated",
                 "s = \"ab",
                 {"WORD ('s') 1:1", "SYMBOL ('=') 1:3", "NEWLINE 1:8", "EOF 1:8"},
                 {error_at(1, 8, "Unterminated string")}},
        lex_case{"UnterminatedAfterBackslash",
                 "a:\n  \"ab\\",
                 {"WORD ('a') 1:1", "SYMBOL (':') 1:2", "NEWLINE 2:1", "INDENT 2:3", "NEWLINE 2:7", "DEDENT 2:7",
                  "EOF 2:7"},
                 {error_at(2, 7, "Unterminated string")}}));

// Recovery after errors. An unrecognized byte still makes its line count as non-blank: a line of
// just a carriage return closes the block and gets a NEWLINE. A byte above 0x7f prints
// sign-extended, 0xffffffc3 for 0xc3, where char is signed. A dedent from 4 to an unopened 2 falls
// back to level 0, so the next line at 2 opens a block again. An unmatched close leaves the depth
// at 0, not -1, so a later '(' still joins lines. A misplaced backslash is reported one column
// after itself.
INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptLexerCases,
    ::testing::Values(
        lex_case{"TabAtLineStartIndentsNothing",
                 "a\n\tb",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "WORD ('b') 2:5", "NEWLINE 2:6", "EOF 2:6"},
                 {error_at(2, 1, "Unrecognized character: \t (0x09)")}},
        lex_case{"EachUnrecognizedByteHasItsMessage",
                 "\t\ta\x01\x02",
                 {"WORD ('a') 1:9", "NEWLINE 1:12", "EOF 1:12"},
                 {error_at(1, 1, "Unrecognized character: \t (0x09)"),
                  error_at(1, 5, "Unrecognized character: \t (0x09)"),
                  error_at(1, 10, "Unrecognized character: \x01 (0x01)"),
                  error_at(1, 11, "Unrecognized character: \x02 (0x02)")}},
        lex_case{"CarriageReturnLineEnds",
                 "a:\r\n  b\r\n\r\nc\r\n",
                 {"WORD ('a') 1:1", "SYMBOL (':') 1:2", "NEWLINE 2:1", "INDENT 2:3", "WORD ('b') 2:3",
                  "NEWLINE 3:1", "DEDENT 3:1", "NEWLINE 4:1", "WORD ('c') 4:1", "NEWLINE 5:1", "EOF 5:1"},
                 {error_at(1, 3, "Unrecognized character: \r (0x0d)"),
                  error_at(2, 4, "Unrecognized character: \r (0x0d)"),
                  error_at(3, 1, "Unrecognized character: \r (0x0d)"),
                  error_at(4, 2, "Unrecognized character: \r (0x0d)")}},
        lex_case{"LoneCarriageReturnCountsALine",
                 "a\rb",
                 {"WORD ('a') 1:1", "WORD ('b') 2:1", "NEWLINE 2:2", "EOF 2:2"},
                 {error_at(1, 2, "Unrecognized character: \r (0x0d)")}},
        lex_case{"HighByteAsSignedCode",
                 "a\xc3" "b",
                 {"WORD ('a') 1:1", "WORD ('b') 1:3", "NEWLINE 1:4", "EOF 1:4"},
                 {error_at(1, 2, "Unrecognized character: \xc3 (0xffffffc3)")}},
        lex_case{"DedentToNoOpenLevel",
                 "a\n    b\n  c\n  d\n",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "INDENT 2:5", "WORD ('b') 2:5", "NEWLINE 3:1", "DEDENT 3:3",
                  "WORD ('c') 3:3", "NEWLINE 4:1", "INDENT 4:3", "WORD ('d') 4:3", "NEWLINE 5:1", "DEDENT 5:1",
                  "EOF 5:1"},
                 {error_at(3, 3, "Indentation error")}},
        lex_case{"DeeperLineOfOnlyATab",
                 "a\n  \t\nb",
                 {"WORD ('a') 1:1", "NEWLINE 2:1", "INDENT 2:3", "NEWLINE 3:1", "DEDENT 3:1", "WORD ('b') 3:1",
                  "NEWLINE 3:2", "EOF 3:2"},
                 {error_at(2, 3, "Unrecognized character: \t (0x09)")}},
        lex_case{"ClosingBracketAtLineStart",
                 ") x",
                 {"SYMBOL (')') 1:1", "WORD ('x') 1:3", "NEWLINE 1:4", "EOF 1:4"},
                 {error_at(1, 1, "Unmatched bracket")}},
        lex_case{"UnmatchedCloseLeavesDepthAtZero",
                 "a ) (b\nc)",
                 {"WORD ('a') 1:1", "SYMBOL (')') 1:3", "SYMBOL ('(') 1:5", "WORD ('b') 1:6", "WORD ('c') 2:1",
                  "SYMBOL (')') 2:2", "NEWLINE 2:3", "EOF 2:3"},
                 {error_at(1, 3, "Unmatched bracket")}},
        lex_case{"BracketKindsShareOneCount",
                 "(a]",
                 {"SYMBOL ('(') 1:1", "WORD ('a') 1:2", "SYMBOL (']') 1:3", "NEWLINE 1:4", "EOF 1:4"},
                 {}},
        lex_case{"OpenBracketAtTheEnd",
                 "f(a,\n  b\n",
                 {"WORD ('f') 1:1", "SYMBOL ('(') 1:2", "WORD ('a') 1:3", "SYMBOL (',') 1:4", "WORD ('b') 2:3",
                  "NEWLINE 3:1", "EOF 3:1"},
                 {error_at(3, 1, "Unmatched bracket")}},
        lex_case{"BackslashBetweenTokens",
                 "a \\ b \\",
                 {"WORD ('a') 1:1", "WORD ('b') 1:5", "NEWLINE 1:8", "EOF 1:8"},
                 {error_at(1, 4, "'\\' at position other than end of line"),
                  error_at(1, 8, "'\\' at position other than end of line")}},
        lex_case{"BackslashAtLineStartIsNoContinuation",
                 "\\\nb",
                 {"NEWLINE 2:1", "WORD ('b') 2:1", "NEWLINE 2:2", "EOF 2:2"},
                 {error_at(1, 1, "Unrecognized character: \\ (0x5c)")}}));

// A second call leaves the earlier tokens alone and starts again at 1:1 under its own file name.
// Each text brings its own EOF, so a vector filled from several files has EOF tokens in the middle
// as well as at the end.
TEST(ScriptLexer, AppendsToTheVector) {
  std::vector<token> tokens;
  tokenize("a", tokens, "one.txt");
  tokenize("b", tokens, "two.txt");
  std::vector<std::string> lines;
  for (const token& t : tokens) lines.push_back(printed(t));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "WORD ('a') [File: 'one.txt' Line: 1 Column: 1]",
                       "NEWLINE [File: 'one.txt' Line: 1 Column: 2]",
                       "EOF [File: 'one.txt' Line: 1 Column: 2]",
                       "WORD ('b') [File: 'two.txt' Line: 1 Column: 1]",
                       "NEWLINE [File: 'two.txt' Line: 1 Column: 2]",
                       "EOF [File: 'two.txt' Line: 1 Column: 2]",
                   }));
}

// Only SYMBOL, WORD and STRING show their text; the other kinds leave out the "t" they carry here.
// The values 7 and -1 lie just outside the enumerators and must print a placeholder instead of
// failing.
TEST(ScriptLexer, PrintsEveryKind) {
  const struct {
    int type;
    const char* printed;
  } cases[] = {
      {INDENT, "INDENT [File: 'f' Line: 12 Column: 3]"},
      {DEDENT, "DEDENT [File: 'f' Line: 12 Column: 3]"},
      {NEWLINE, "NEWLINE [File: 'f' Line: 12 Column: 3]"},
      {SYMBOL, "SYMBOL ('t') [File: 'f' Line: 12 Column: 3]"},
      {WORD, "WORD ('t') [File: 'f' Line: 12 Column: 3]"},
      {STRING, "STRING ('t') [File: 'f' Line: 12 Column: 3]"},
      {END_OF_FILE, "EOF [File: 'f' Line: 12 Column: 3]"},
      {7, "<unkown> [File: 'f' Line: 12 Column: 3]"},
      {-1, "<unkown> [File: 'f' Line: 12 Column: 3]"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    out << std::hex << token{c.type, "t", "f", 12, 3};
    EXPECT_EQ(out.str(), c.printed);
  }
}

}  // namespace
}  // namespace corvane::vantrel
