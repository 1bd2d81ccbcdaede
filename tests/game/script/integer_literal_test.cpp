/*
 * Runs parse_integer over texts that tokenize has turned into tokens, and checks both the value
 * read and the place where the cursor stops. A literal is any run of '-' tokens and then one word,
 * so signs and digits may have spaces between them. Failures arrive as parse_error, whose text
 * shows which token the cursor stood on.
 */
#include "game/script/integer_literal.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"

namespace corvane::vantrel {
namespace {

TEST(IntegerLiteral, Reads) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"12", 12},
      {"007", 7},
      {"0x1F", 31},
      {"0x1f", 31},
      {"0x7fffffff", 2147483647},
      {"2147483647", 2147483647},
      {"0x1g", 1},
      {"- 0x10", -16},
      {"-5", -5},
      {"- - 5", 5},
      {"---2147483647", -2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<token> tokens;
    // The added word shows that exactly the literal is consumed: "- 0x10" must take two tokens and
    // leave "next".
    tokenize(std::string(c.text) + " next", tokens, "a.txt");
    token_cursor cursor(tokens);
    EXPECT_EQ(parse_integer(cursor), c.value);
    EXPECT_EQ(cursor.expect_word(), "next");
  }
}

TEST(IntegerLiteral, FailuresNameTheTokenAfterTheWord) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"0x80000000 n", "Parse error on WORD ('n') [File: 'a.txt' Line: 1 Column: 12]: Illegal hex literal"},
      {"0xg n", "Parse error on WORD ('n') [File: 'a.txt' Line: 1 Column: 5]: Illegal hex literal"},
      {"0x n", "Parse error on WORD ('n') [File: 'a.txt' Line: 1 Column: 4]: Expected numeric literal"},
      {"12ab", "Parse error on NEWLINE [File: 'a.txt' Line: 1 Column: 5]: Expected numeric literal"},
      {"2147483648", "Parse error on NEWLINE [File: 'a.txt' Line: 1 Column: 11]: Expected numeric literal"},
      {"-2147483648", "Parse error on NEWLINE [File: 'a.txt' Line: 1 Column: 12]: Expected numeric literal"},
      {"0X1F", "Parse error on NEWLINE [File: 'a.txt' Line: 1 Column: 5]: Expected numeric literal"},
      {"- \"5\"", "Parse error on STRING ('5') [File: 'a.txt' Line: 1 Column: 3]: expected word"},
      {"", "Parse error on EOF [File: 'a.txt' Line: 1 Column: 1]: expected word"},
  };
  // The word is consumed before its text is judged, so "0xg n" blames 'n' at column 5. A missing
  // word consumes nothing, and the error names the token found in its place. "-2147483648" fails
  // because its digits are read before the sign applies, and 2147483648 exceeds an int.
  for (const auto& c : cases) {
    std::vector<token> tokens;
    tokenize(c.text, tokens, "a.txt");
    token_cursor cursor(tokens);
    try {
      parse_integer(cursor);
      ADD_FAILURE() << c.text << ": no failure";
    } catch (const parse_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

// Each sign negates once more, however long the run: no stack grows with it.
TEST(IntegerLiteral, LongRunOfSigns) {
  for (const int signs : {200000, 200001}) {
    std::vector<token> tokens;
    tokenize(std::string(static_cast<std::size_t>(signs), '-') + "7", tokens, "a.txt");
    token_cursor cursor(tokens);
    EXPECT_EQ(parse_integer(cursor), signs % 2 ? -7 : 7);
  }
}

TEST(IntegerLiteral, MissingWordAtTheEndOfACutRange) {
  std::vector<token> tokens;
  tokenize("- 5", tokens, "a.txt");
  // The second pointer ends the range: '5' may not be consumed, yet the error message still reads
  // it for its position.
  token_cursor cursor(&tokens[0], &tokens[1]);
  try {
    parse_integer(cursor);
    ADD_FAILURE() << "no failure";
  } catch (const parse_error& e) {
    EXPECT_EQ(std::string(e.what()), "Parse error on WORD ('5') [File: 'a.txt' Line: 1 Column: 3]: expected word");
  }
}

}  // namespace
}  // namespace corvane::vantrel
