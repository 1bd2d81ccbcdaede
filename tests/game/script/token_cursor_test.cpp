/*
 * Tests the cursor with which a parser walks a range of tokens, cuts out blocks, skips statements
 * and demands particular tokens. Most inputs come from the real lexer; hand_made supplies shapes
 * that the lexer would not produce. A cursor is a pair of pointers into a token vector, so the
 * vector must outlive it, and the token at the end pointer is outside the range though it can
 * still be named in errors. Most cases check both the outcome and where the cursor stands
 * afterwards, since callers continue from there.
 */
#include "game/script/token_cursor.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using corvane::testing::log_capture;

// The file name given here is the one that the expected messages quote.
std::vector<token> lex(const std::string& text) {
  std::vector<token> tokens;
  tokenize(text, tokens, "a.txt");
  return tokens;
}

// Tokens of the given kinds, each with the text "t", at line 1 and columns
// 1, 2, 3 ...: ranges no lexer would make.
std::vector<token> hand_made(const std::vector<int>& types) {
  std::vector<token> tokens;
  // The column is taken from the vector's size before the push, so it equals the token's index
  // plus one and tells the tokens apart in messages.
  for (int type : types) tokens.push_back(token{type, "t", "h.txt", 1, static_cast<int>(tokens.size()) + 1});
  return tokens;
}

// The kinds and texts of a range, as "WORD:a NEWLINE ...".
std::string spelled(token_cursor range) {
  // The array is indexed by token kind, so its order must match the values of the kind constants.
  static const char* const names[] = {"INDENT", "DEDENT", "NEWLINE", "SYMBOL", "WORD", "STRING", "EOF"};
  std::string out;
  // The cursor is a copy, so spelling a range leaves the caller's position alone. The token at the
  // end is not spelled, which is why EOF is missing from the expected texts.
  for (; !range.at_end(); range.advance()) {
    if (!out.empty()) out += ' ';
    out += names[range.position->type];
    if (!range.position->text.empty()) out += ":" + range.position->text;
  }
  return out;
}

// Only parse_error is turned into text; another exception passes through and fails the test.
std::string failure(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const parse_error& e) {
    return e.what();
  }
  return "(no failure)";
}

// The lexer closes the line with a NEWLINE even though the text has none, and the EOF token serves
// as the end marker.
TEST(TokenCursor, WholeVectorEndsAtItsLastToken) {
  const std::vector<token> tokens = lex("a b");
  const token_cursor cursor(tokens);
  EXPECT_EQ(cursor.position, &tokens.front());
  EXPECT_EQ(cursor.last, &tokens.back());
  EXPECT_EQ(spelled(cursor), "WORD:a WORD:b NEWLINE");
}

TEST(TokenCursor, TakeBlockOfOneLine) {
  const std::vector<token> tokens = lex("a");
  token_cursor cursor(tokens);
  const token_cursor block = cursor.take_block();
  EXPECT_EQ(spelled(block), "WORD:a NEWLINE");
  EXPECT_EQ(block.last, &tokens.back());
  EXPECT_EQ(cursor.position, &tokens.back());
  // With nothing left, a second take fails and leaves the cursor on the EOF token, which the
  // message names.
  EXPECT_EQ(failure([&] { cursor.take_block(); }),
            "Parse error on EOF [File: 'a.txt' Line: 1 Column: 2]: block expected");
  EXPECT_EQ(cursor.position, &tokens.back());
}

// At a NEWLINE, the cut drops that token, the INDENT after it and the matching DEDENT, but keeps
// inner pairs whole. The block ends at the outer DEDENT and the cursor moves past it, so d comes
// next.
TEST(TokenCursor, TakeBlockCutsANestedBlockExactly) {
  const std::vector<token> tokens = lex("s:\n  a\n  b:\n    c\nd\n");
  token_cursor cursor(tokens);
  cursor.expect_word();
  cursor.expect_symbol(":");
  const token_cursor block = cursor.take_block();
  EXPECT_EQ(spelled(block), "WORD:a NEWLINE WORD:b SYMBOL:: NEWLINE INDENT WORD:c NEWLINE DEDENT");
  EXPECT_EQ(block.last->type, DEDENT);
  EXPECT_EQ(cursor.expect_word(), "d");

  // The cut range reads like a whole file: its own blocks cut the same way.
  token_cursor inner = block;
  // Not standing on a NEWLINE, the cursor takes one line, its NEWLINE included. The next cut
  // starts after "b:" and takes the indented form, ending exactly where the inner range does.
  EXPECT_EQ(spelled(inner.take_block()), "WORD:a NEWLINE");
  inner.expect_word();
  inner.expect_symbol(":");
  EXPECT_EQ(spelled(inner.take_block()), "WORD:c NEWLINE");
  EXPECT_TRUE(inner.at_end());
}

// A failed cut does not go back: the cursor stays on the token that the message names. In the
// first case the NEWLINE has been passed and it stands on b, index 2; in the others it has run to
// the end. IndentWithoutDedent opens two levels and closes one, so the search for the outer DEDENT
// finds nothing.
TEST(TokenCursor, TakeBlockFailures) {
  const struct {
    const char* name;
    std::vector<token> tokens;
    std::size_t start;
    std::string message;
    std::size_t left_at;  // SIZE_MAX: at `last`
  } cases[] = {
      {"NewlineThenOrdinaryToken", lex("a\nb"), 1,
       "Parse error on WORD ('b') [File: 'a.txt' Line: 2 Column: 1]: block expected", 2},
      {"NewlineAtTheEndOfTheRange", hand_made({WORD, NEWLINE, END_OF_FILE}), 1,
       "Parse error on EOF [File: 'h.txt' Line: 1 Column: 3]: block expected", SIZE_MAX},
      {"IndentWithoutDedent", hand_made({NEWLINE, INDENT, WORD, NEWLINE, INDENT, DEDENT, END_OF_FILE}), 0,
       "Parse error on EOF [File: 'h.txt' Line: 1 Column: 7]: indent unmatched by dedent", SIZE_MAX},
      {"LineWithoutNewline", hand_made({WORD, SYMBOL, END_OF_FILE}), 0,
       "Parse error on EOF [File: 'h.txt' Line: 1 Column: 3]: unterminated line", SIZE_MAX},
      // The token at `last` is never part of a range, whatever its kind.
      {"NewlineOnlyAtLast", hand_made({WORD, NEWLINE}), 0,
       "Parse error on NEWLINE [File: 'h.txt' Line: 1 Column: 2]: unterminated line", SIZE_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    token_cursor cursor(c.tokens);
    cursor.position += c.start;
    EXPECT_EQ(failure([&] { cursor.take_block(); }), c.message);
    EXPECT_EQ(cursor.position, c.left_at == SIZE_MAX ? cursor.last : &c.tokens[c.left_at]);
  }
}

// A statement is its line plus the indented block after it, if there is one. Starting in the
// middle is allowed: from the INDENT at index 3 the whole block is passed, while from a at index 4
// only that line is, leaving b and the DEDENT still to read.
TEST(TokenCursor, SkipStatementLandsOnTheNextStatementAtItsLevel) {
  const struct {
    const char* name;
    std::string text;
    std::size_t start;
    const char* next;  // spelled rest after the skip
  } cases[] = {
      {"PastAThreeLineBlock", "s x:\n  a\n  b\n  c\nd\n", 1, "WORD:d NEWLINE"},
      {"PastANestedBlock", "s:\n  a:\n    b\n  c\nd\n", 0, "WORD:d NEWLINE"},
      {"LineWithoutBlock", "a b\nc\n", 0, "WORD:c NEWLINE"},
      {"FromTheNewline", "a\nc\n", 1, "WORD:c NEWLINE"},
      {"FromTheIndent", "s:\n  a\n  b\nd", 3, "WORD:d NEWLINE"},
      {"InsideABlockStaysInIt", "s:\n  a x\n  b\nd", 4, "WORD:b NEWLINE DEDENT WORD:d NEWLINE"},
      {"LastStatement", "s:\n  a", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<token> tokens = lex(c.text);
    token_cursor cursor(tokens);
    cursor.position += c.start;
    cursor.skip_statement();
    EXPECT_EQ(spelled(cursor), c.next);
  }
}

// With the INDENT never closed, the skip halts at the end instead of throwing, and a further skip
// there changes nothing.
TEST(TokenCursor, SkipStatementStopsAtLastOnAnOpenBlock) {
  const std::vector<token> tokens = hand_made({WORD, NEWLINE, INDENT, WORD, NEWLINE, END_OF_FILE});
  token_cursor cursor(tokens);
  cursor.skip_statement();
  EXPECT_TRUE(cursor.at_end());
  cursor.skip_statement();
  EXPECT_TRUE(cursor.at_end());
}

TEST(TokenCursor, ExpectsConsumeTheirToken) {
  const std::vector<token> tokens = lex("w \"s\" == in:\n  x\ny");
  token_cursor cursor(tokens);
  // Keywords are ordinary WORD tokens compared by text, so a plain name such as w also passes as a
  // keyword, but not as a symbol.
  EXPECT_TRUE(cursor.is_keyword("w"));
  EXPECT_FALSE(cursor.is_symbol("w"));
  EXPECT_EQ(cursor.expect_word(), "w");
  EXPECT_EQ(cursor.expect_string(), "s");
  EXPECT_TRUE(cursor.is_symbol("=="));
  cursor.expect_symbol("==");
  cursor.expect_keyword("in");
  cursor.expect_symbol(":");
  cursor.expect_newline();
  cursor.expect_indent();
  cursor.expect_word();
  cursor.expect_newline();
  // The lexer supplies the DEDENT when y returns to the outer column, and it comes after the
  // NEWLINE that ends x.
  cursor.expect_dedent();
  EXPECT_EQ(cursor.expect_word(), "y");
  cursor.expect_newline();
  EXPECT_TRUE(cursor.at_end());
}

// Kind and text must both match: the string "=" is no symbol and the string "in" no keyword, and
// "==" is a single token rather than two "=". As the cursor does not move, a caller can still try
// another reading of the same token.
TEST(TokenCursor, FailedExpectsNameTheTokenAndDoNotMove) {
  const struct {
    const char* text;
    std::function<void(token_cursor&)> operation;
    const char* message;
  } cases[] = {
      {"=", [](token_cursor& c) { c.expect_word(); }, "SYMBOL ('=') [File: 'a.txt' Line: 1 Column: 1]: expected word"},
      {"w", [](token_cursor& c) { c.expect_string(); }, "WORD ('w') [File: 'a.txt' Line: 1 Column: 1]: expected string"},
      {"==", [](token_cursor& c) { c.expect_symbol("="); },
       "SYMBOL ('==') [File: 'a.txt' Line: 1 Column: 1]: expected symbol '='"},
      {"\"=\"", [](token_cursor& c) { c.expect_symbol("="); },
       "STRING ('=') [File: 'a.txt' Line: 1 Column: 1]: expected symbol '='"},
      {"on", [](token_cursor& c) { c.expect_keyword("in"); },
       "WORD ('on') [File: 'a.txt' Line: 1 Column: 1]: expected keyword 'in'"},
      {"\"in\"", [](token_cursor& c) { c.expect_keyword("in"); },
       "STRING ('in') [File: 'a.txt' Line: 1 Column: 1]: expected keyword 'in'"},
      {"w", [](token_cursor& c) { c.expect_newline(); }, "WORD ('w') [File: 'a.txt' Line: 1 Column: 1]: expected newline"},
      {"w", [](token_cursor& c) { c.expect_indent(); }, "WORD ('w') [File: 'a.txt' Line: 1 Column: 1]: expected indent"},
      {"w", [](token_cursor& c) { c.expect_dedent(); }, "WORD ('w') [File: 'a.txt' Line: 1 Column: 1]: expected dedent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::vector<token> tokens = lex(c.text);
    token_cursor cursor(tokens);
    EXPECT_EQ(failure([&] { c.operation(cursor); }), std::string("Parse error on ") + c.message);
    EXPECT_EQ(cursor.position, &tokens.front());
  }
}

TEST(TokenCursor, ExpectsFailAtTheEndThoughTheTokenAtLastMatches) {
  // Every kind once; each expect gets a range ending just before its match.
  const std::vector<token> tokens = lex("a \"b\" = in\n  x");
  // An empty text matches any token of the kind. The result points into the vector, as a cursor's
  // ends must.
  const auto at = [&](int type, const std::string& text) {
    for (const token& t : tokens)
      if (t.type == type && (text.empty() || t.text == text)) return &t;
    throw std::logic_error("no such token");
  };
  const struct {
    const token* match;
    std::function<void(token_cursor&)> operation;
  } cases[] = {
      {at(WORD, "a"), [](token_cursor& c) { c.expect_word(); }},
      {at(STRING, ""), [](token_cursor& c) { c.expect_string(); }},
      {at(SYMBOL, "="), [](token_cursor& c) { c.expect_symbol("="); }},
      {at(WORD, "in"), [](token_cursor& c) { c.expect_keyword("in"); }},
      {at(NEWLINE, ""), [](token_cursor& c) { c.expect_newline(); }},
      {at(INDENT, ""), [](token_cursor& c) { c.expect_indent(); }},
      {at(DEDENT, ""), [](token_cursor& c) { c.expect_dedent(); }},
  };
  for (const auto& c : cases) {
    // Both ends are the same token, so the range is empty although the token there would satisfy
    // the expect. Reading it without testing for the end first would wrongly succeed.
    token_cursor cursor(c.match, c.match);
    EXPECT_NE(failure([&] { c.operation(cursor); }), "(no failure)") << *c.match;
    EXPECT_EQ(cursor.position, c.match);
    EXPECT_FALSE(cursor.is_symbol(c.match->text));
    EXPECT_FALSE(cursor.is_keyword(c.match->text));
  }
}

TEST(TokenCursor, CurrentAtTheEndWarnsOnEveryCall) {
  const std::vector<token> tokens = lex("a");
  token_cursor cursor(tokens);
  log_capture log;
  EXPECT_EQ(&cursor.current(), &tokens[0]);
  // Two steps pass a and its NEWLINE, leaving the cursor at the end. Asking for the current token
  // there still returns the EOF token, but logs a warning each time, so two calls leave two lines.
  cursor.advance();
  cursor.advance();
  EXPECT_EQ(&cursor.current(), &tokens.back());
  EXPECT_EQ(&cursor.current(), &tokens.back());
  const std::string warning =
      "Warning: Token 'EOF [File: 'a.txt' Line: 1 Column: 2]' beyond the end of token stream accessed.";
  EXPECT_EQ(log.texts(4), (std::vector<std::string>{warning, warning}));
}

TEST(TokenCursor, ParseErrorTexts) {
  const std::vector<token> tokens = lex("a\nb");
  token_cursor cursor(tokens);
  cursor.advance();
  cursor.advance();
  EXPECT_EQ(failure([&] { throw_parse_error(cursor, "expected word"); }),
            "Parse error on WORD ('b') [File: 'a.txt' Line: 2 Column: 1]: expected word");
  EXPECT_EQ(std::string(parse_error(tokens[1], "expected word").what()),
            "Parse error on NEWLINE [File: 'a.txt' Line: 2 Column: 1]: expected word");
  EXPECT_EQ(std::string(parse_error("unknown name 'x'").what()), "Parse error: unknown name 'x'");
  // Copies, as made while throwing, keep the text.
  const parse_error original("kept");
  const parse_error copy = original;
  EXPECT_STREQ(copy.what(), "Parse error: kept");
}

}  // namespace
}  // namespace corvane::vantrel
