/*
 * Checks how a token_scanner reads numbers, words, quoted strings, resources, lines and blocks
 * from lexed text, and where its cursor and its error positions stand afterwards. Test text goes
 * through the real lexer into a fixture that owns the tokens and a scanner over them. Expected
 * errors are turned into plain values holding message, file, line and column, so one comparison
 * covers both the wording and the position. Many cases follow a failed read with a peek or another
 * read, because whether the failure consumed the token is part of the behaviour being pinned.
 */
#include "core/token_scanner.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include "core/lexer.hpp"
#include "util/exception.hpp"

namespace corvane {
namespace {

// The tokens of a text and a scanner over them; the scanner points into the
// vector, so this stays where it was made.
struct scanned {
  // The scanner is built from the member vector, so tokens must stay declared before scanner:
  // members are initialised in declaration order.
  explicit scanned(const std::string& text) : tokens(lex(text)), scanner(tokens) {}
  // A copied scanner would still refer to the source object's vector. Declaring this also
  // suppresses the implicit move.
  scanned(const scanned&) = delete;

  static std::vector<token> lex(const std::string& text) {
    const lexer_options options{true};
    return tokenize(text.data(), text.size(), qstring("s.txt"), &options);
  }

  std::vector<token> tokens;
  token_scanner scanner;
};

struct failure {
  std::string message;
  std::string file;
  int line = -1;
  int column = -1;
  // Compares all four members, so a right message at a wrong column still fails the test.
  bool operator==(const failure&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// failure; otherwise a mismatch is printed as raw bytes.
void PrintTo(const failure& f, std::ostream* out) {
  *out << '"' << f.message << "\" at " << f.file << ' ' << f.line << ':' << f.column;
}

// Only parse_error is turned into a value; another exception type leaves this function and fails
// the test through GoogleTest.
failure failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const parse_error& e) {
    // The three lookups are dereferenced directly, so the error must carry file, line and column
    // tags, even when the position is empty.
    return {error_description(e), *boost::get_error_info<file_name_info_tag>(e),
            *boost::get_error_info<line_info_tag>(e), *boost::get_error_info<column_info_tag>(e)};
  }
  // Line -1 and an empty file match neither at() nor the empty position 0:0, so an operation that
  // does not throw cannot pass for an expected failure.
  return {"no parse_error", "", -1, -1};
}

failure at(const std::string& message, int line, int column) { return {message, "s.txt", line, column}; }

TEST(TokenScanner, UnsignedNumbersWithBasesAndShifts) {
  struct Case {
    const char* text;
    std::uint64_t value;
  };
  // A k suffix shifts by 10 bits and M by 20, after the base is applied: 0x10k is 16 * 1024 =
  // 16384. A leading zero alone does not mean octal, so 08 is 8. The last case is 2^44 - 1 shifted
  // by 20, the largest M value that fits in 64 bits.
  const Case cases[] = {
      {"0x1F", 31},
      {"0o17", 15},
      {"0b101", 5},
      {"10k", 10240},
      {"2M", 2097152},
      {"0x10k", 16384},
      {"08", 8},
      {"+ 5", 5},
      {"+ + 7", 7},
      {"0", 0},
      {"0xk", 0},
      {"0xff", 255},
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"17592186044415M", 17592186044415ull << 20},
  };
  for (const Case& c : cases) {
    // The extra word shows that the read took the whole number, signs and suffix included, and
    // nothing after it: "+ + 7" must use up three tokens.
    scanned s(std::string(c.text) + " next");
    EXPECT_EQ(s.scanner.read_unsigned(), c.value) << c.text;
    EXPECT_EQ(s.scanner.read_word(), qstring("next")) << c.text;
  }
}

TEST(TokenScanner, BadNumbersFailOnTheirWord) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0x", "Illegal numeric literal"},
      {"0b", "Illegal numeric literal"},
      {"1.5", "Illegal numeric literal"},
      {"1kk", "Illegal numeric literal"},
      {"12abc", "Illegal numeric literal"},
      {"0X1F", "Illegal numeric literal"},
      {"1K", "Illegal numeric literal"},
      {"abc", "expected number"},
      {"\"5\"", "expected number"},
      {"-5", "expected number"},
      // Too big for 64 bits, directly or through the shift: refused, not wrapped.
      {"18446744073709551616", "Illegal numeric literal"},
      {"18446744073709551617", "Illegal numeric literal"},
      {"0x10000000000000000", "Illegal numeric literal"},
      {"17592186044416M", "Illegal numeric literal"},
      {"18014398509481984k", "Illegal numeric literal"},
  };
  for (const Case& c : cases) {
    // Two leading spaces put the bad word at column 3, apart from the scanner's default or start
    // values; the peek then shows that the failed read did not consume it.
    scanned s(std::string("  ") + c.text);
    EXPECT_EQ(failure_of([&] { s.scanner.read_unsigned(); }), at(c.message, 1, 3)) << c.text;
    EXPECT_EQ(s.scanner.peek().column, 3) << c.text;
  }
}

TEST(TokenScanner, SignedIntegersAndTheirRange) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  const Case cases[] = {
      {"- 5", -5},
      {"-5", -5},
      {"+5", 5},
      {"0x7fffffffffffffff", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) {
    scanned s(c.text);
    EXPECT_EQ(s.scanner.read_integer(), c.value) << c.text;
    EXPECT_TRUE(s.scanner.at_end_of_line()) << c.text;
  }

  // The range is checked after the number is consumed, so the error points at the following token:
  // the sign and 19 digits fill columns 1 to 20, and x stands at 22. Without a sign it stands at
  // 21.
  scanned too_negative("-9223372036854775809 x");
  EXPECT_EQ(failure_of([&] { too_negative.scanner.read_integer(); }), at("Negative integer out of range.", 1, 22));
  scanned too_positive("9223372036854775808 x");
  EXPECT_EQ(failure_of([&] { too_positive.scanner.read_integer(); }), at("Positive integer out of range.", 1, 21));
}

// The error names the token that broke the read, while the cursor goes back to the first sign, so
// a caller can try another kind of read. A signed integer takes one sign, hence the failure at the
// second one in column 3; unsigned reads accept repeated plus signs and float reads repeated minus
// signs, so those fail at x in column 5.
TEST(TokenScanner, AFailedSignLeavesTheScannerOnTheSign) {
  scanned s("- -5");
  EXPECT_FALSE(s.scanner.is_integer());
  EXPECT_EQ(failure_of([&] { s.scanner.read_integer(); }), at("expected number", 1, 3));
  EXPECT_EQ(s.scanner.peek().column, 1);

  scanned plus("+ + x");
  EXPECT_EQ(failure_of([&] { plus.scanner.read_unsigned(); }), at("expected number", 1, 5));
  EXPECT_EQ(plus.scanner.peek().column, 1);

  scanned minus("- - x");
  EXPECT_EQ(failure_of([&] { minus.scanner.read_float(); }), at("expected floating-point number", 1, 5));
  EXPECT_EQ(minus.scanner.peek().column, 1);
}

TEST(TokenScanner, FloatsConsumeTheWordBeforeConverting) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"- - 2.5", 2.5}, {"-2.5", -2.5}, {"1.5e-3", 0.0015}, {"3", 3.0}, {"1e+5", 1e5}};
  for (const Case& c : cases) {
    scanned s(c.text);
    EXPECT_TRUE(s.scanner.is_float()) << c.text;
    EXPECT_DOUBLE_EQ(s.scanner.read_float(), c.value) << c.text;
  }

  // A plus sign is not part of a float, so no word is consumed and the error stays at column 1.
  // With "abc next" the word is consumed first, and the error lands on next at column 5.
  scanned plus("+2.5");
  EXPECT_FALSE(plus.scanner.is_float());
  EXPECT_EQ(failure_of([&] { plus.scanner.read_float(); }), at("expected floating-point number", 1, 1));
  scanned word("abc next");
  EXPECT_EQ(failure_of([&] { word.scanner.read_float(); }), at("expected floating-point number", 1, 5));
  EXPECT_EQ(word.scanner.read_word(), qstring("next"));
  // "1E-3" lexes as "1E" "-" "3": the failure points after the bad word.
  scanned capital("1E-3");
  EXPECT_EQ(failure_of([&] { capital.scanner.read_float(); }), at("expected floating-point number", 1, 3));
  // With no token after the consumed word, the position falls back to the last token, which is the
  // bad word itself.
  scanned last("x\n  abc");
  last.scanner.skip();
  EXPECT_EQ(failure_of([&] { last.scanner.read_float(); }), at("expected floating-point number", 2, 3));
}

TEST(TokenScanner, TestsNeverMoveTheCursor) {
  for (const char* text : {"5", "-5", "- -5", "2.5", "abc", "'s'"}) {
    scanned s(text);
    // The answers are dropped on purpose: only the cursor matters here, above all for signed text,
    // where the test has to look past the sign.
    s.scanner.is_integer();
    s.scanner.is_float();
    EXPECT_EQ(s.scanner.peek().column, 1) << text;
    EXPECT_EQ(s.scanner.peek().text, s.tokens[0].text) << text;
  }
}

TEST(TokenScanner, SymbolTestsMatchWordsKeywordTestsOnlyWords) {
  scanned s("x [ '[' \"x\"");
  EXPECT_TRUE(s.scanner.is_symbol("x"));
  EXPECT_TRUE(s.scanner.is_keyword("x"));
  EXPECT_FALSE(s.scanner.is_symbol("y"));
  s.scanner.expect_keyword("x");
  EXPECT_TRUE(s.scanner.is_symbol("["));
  EXPECT_FALSE(s.scanner.is_keyword("["));
  // Failed expectations leave the cursor in place, which is why the expect_symbol after this one
  // still finds the bracket.
  EXPECT_EQ(failure_of([&] { s.scanner.expect_keyword("["); }), at("expected keyword '['", 1, 3));
  s.scanner.expect_symbol("[");
  EXPECT_FALSE(s.scanner.is_symbol("["));
  EXPECT_EQ(failure_of([&] { s.scanner.expect_symbol("["); }), at("expected symbol '['", 1, 5));
  EXPECT_EQ(s.scanner.read_single_quoted(), qstring("["));
  // Quoted text does not count as a symbol even when its content matches, so "x" in double quotes
  // is refused here and then read as a string.
  EXPECT_FALSE(s.scanner.is_symbol("x"));
  EXPECT_EQ(s.scanner.read_string(), qstring("x"));
}

TEST(TokenScanner, ReadsOfTheWrongKindFailWithTheirMessage) {
  struct Case {
    const char* text;
    std::function<void(token_scanner&)> read;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"\"w\"", [](token_scanner& s) { s.read_word(); }, "expected word"},
      {"w", [](token_scanner& s) { s.read_resource(); }, "expected resource"},
      {"'s'", [](token_scanner& s) { s.read_string(); }, "expected string"},
      {"\"s\"", [](token_scanner& s) { s.read_single_quoted(); }, "expected single quote string"},
      {"w", [](token_scanner& s) { s.expect_end_of_line(); }, "Unexpected token at end of line"},
      {"$(r)", [](token_scanner& s) { s.read_integer(); }, "expected number"},
      {"\"[\"", [](token_scanner& s) { s.expect_symbol("["); }, "expected symbol '['"},
      {"if", [](token_scanner& s) { s.expect_keyword("while"); }, "expected keyword 'while'"},
  };
  for (const Case& c : cases) {
    scanned s(std::string("\n ") + c.text);
    EXPECT_EQ(failure_of([&] { c.read(s.scanner); }), at(c.message, 2, 2)) << c.text;
  }
  scanned resource("$(r) w");
  EXPECT_EQ(resource.scanner.read_resource(), qstring("r"));
  EXPECT_EQ(resource.scanner.next().text, qstring("w"));
}

TEST(TokenScanner, AnEmptyVectorFailsAtTheEmptyPosition) {
  scanned s("");
  EXPECT_TRUE(s.scanner.at_end_of_line());
  // Without tokens there is nothing to point at, so the file is empty and both numbers are 0.
  const failure nowhere{"", "", 0, 0};
  const std::vector<std::pair<const char*, std::function<void()>>> reads = {
      {"At end of line", [&] { s.scanner.next(); }},
      {"Access past end of line", [&] { s.scanner.peek(); }},
      {"expected word", [&] { s.scanner.read_word(); }},
      {"expected number", [&] { s.scanner.read_unsigned(); }},
      {"expected floating-point number", [&] { s.scanner.read_float(); }},
  };
  for (const auto& [message, read] : reads) {
    failure expected = nowhere;
    expected.message = message;
    EXPECT_EQ(failure_of(read), expected);
  }
  // Being at the end is what this call asks for, so it must not throw even on an empty vector.
  s.scanner.expect_end_of_line();
}

TEST(TokenScanner, AfterTheLastTokenFailuresPointAtIt) {
  scanned s("a\n   b");
  s.scanner.read_word();
  s.scanner.read_word();
  EXPECT_TRUE(s.scanner.at_end_of_line());
  EXPECT_EQ(failure_of([&] { s.scanner.next(); }), at("At end of line", 2, 4));
}

TEST(TokenScanner, FailuresAreThrownFromFail) {
  scanned s("");
  try {
    s.scanner.fail("x");
  } catch (const parse_error& e) {
    // The text is the compiler's spelling of the throwing function, so changing the signature of
    // fail, or using a compiler that spells it differently, breaks this comparison.
    EXPECT_STREQ(*boost::get_error_info<boost::throw_function>(e),
                 "void corvane::token_scanner::fail(const string&) const");
  }
}

// Takes the scanner by value, so walking to the end leaves the caller's cursor alone. The tokens
// must all be words, or read_word throws; count_of accepts tokens of different kinds.
std::string words_of(token_scanner scanner) {
  std::string out;
  while (!scanner.at_end_of_line()) out += scanner.read_word().str();
  return out;
}

int count_of(token_scanner scanner) {
  int count = 0;
  for (; !scanner.at_end_of_line(); ++count) scanner.next();
  return count;
}

TEST(TokenScanner, LinesTakeDeeperColumnsBlocksTheSameColumnToo) {
  scanned s("a   b\n  c\nd");  // a1 b5 c3 d1
  // Copied before read_line moves the original, so both reads start at a. Columns are compared
  // with the first token's, not the previous one's: c at 3 is left of b at 5 but deeper than a at
  // 1, so it belongs to the line. d at 1 ends the line yet stays in the block.
  token_scanner for_block = s.scanner;
  EXPECT_EQ(words_of(s.scanner.read_line()), "abc");
  EXPECT_EQ(s.scanner.peek().text, qstring("d"));
  EXPECT_EQ(words_of(for_block.read_block()), "abcd");
  EXPECT_TRUE(for_block.at_end_of_line());

  scanned nested("a 1\n  b 2\nc\nd");
  token_scanner nested_block = nested.scanner;
  token_scanner line = nested.scanner.read_line();
  EXPECT_EQ(line.read_word(), qstring("a"));
  EXPECT_EQ(line.read_integer(), 1);
  EXPECT_EQ(line.read_word(), qstring("b"));
  EXPECT_EQ(line.read_integer(), 2);
  EXPECT_TRUE(line.at_end_of_line());
  EXPECT_EQ(count_of(nested_block.read_block()), 6);
}

TEST(TokenScanner, ALineReportsItsEndAtTheNextLineOrAtItsLastToken) {
  scanned s("a b\n c\nd e");
  // The sub-scanner holds a, b and c, but its end is reported at d, the token that stopped it
  // (3:1). The second line has no token after it, so its end is reported at its own last token, e
  // (3:3).
  token_scanner first = s.scanner.read_line();
  for (int i = 0; i < 3; ++i) first.next();
  EXPECT_EQ(failure_of([&] { first.read_word(); }), at("expected word", 3, 1));
  token_scanner last = s.scanner.read_line();
  for (int i = 0; i < 2; ++i) last.next();
  EXPECT_EQ(failure_of([&] { last.read_word(); }), at("expected word", 3, 3));
  EXPECT_TRUE(s.scanner.at_end_of_line());
  // Reading a line at the end gives an empty scanner instead of throwing, and its errors carry the
  // empty position although the vector has tokens.
  token_scanner past_end = s.scanner.read_line();
  EXPECT_EQ(failure_of([&] { past_end.read_word(); }), (failure{"expected word", "", 0, 0}));
}

}  // namespace
}  // namespace corvane
