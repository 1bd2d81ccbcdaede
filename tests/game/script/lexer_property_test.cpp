// Whatever the bytes, tokenize returns a stream that holds the lexer's
// invariants, and the cursor's scans over it stay inside their range.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/script/lexer.hpp"
#include "game/script/parse_error.hpp"
#include "game/script/token_cursor.hpp"
#include "support/stderr_capture.hpp"

namespace corvane::vantrel {
namespace {

// Mixes the layout rules that interact: brackets and a backslash that join lines, a comment and a
// blank line inside a block, nested blocks and escapes in a string. Mutations of it therefore
// reach states that random bytes seldom build.
const char* const sample_script =
    "# The east forest\n"
    "name = \"East forest\"\n"
    "on enter:\n"
    "    if flags.visited == 0 and (player.x >= 12 or\n"
    "                               player.y <= -3):\n"
    "        say(\"Hello,\\n traveller\")\n"
    "        flags.visited = 1\n"
    "    else: say(\"Back again?\") \\\n"
    "        # note\n"
    "\n"
    "    for i in [1, 2, 0x1f]:\n"
    "        spawn(\"wolf\", i * 32, $spot)\n"
    "monster wolf:\n"
    "  hp = 10\n";

// Bytes drawn mostly from those the lexer treats specially.
std::string random_text(std::mt19937& random) {
  static const std::string special = " \n\t\r\\\"#()[]{}:=!<>-aZ0_$@?";
  // Up to 120 bytes a text; one draw in ten takes any of the 256 byte values, the others come from
  // the list above.
  std::uniform_int_distribution<int> length(0, 120), pick(0, 9), any_byte(0, 255),
      special_byte(0, static_cast<int>(special.size()) - 1);
  std::string text;
  for (int n = length(random); n > 0; --n)
    text += pick(random) == 0 ? static_cast<char>(any_byte(random)) : special[special_byte(random)];
  return text;
}

// The sample with a few bytes replaced, inserted or removed.
std::string mutated_script(std::mt19937& random) {
  std::string text = sample_script;
  std::uniform_int_distribution<int> edits(1, 6), kind(0, 2), any_byte(0, 255);
  for (int n = edits(random); n > 0; --n) {
    // The distribution is rebuilt for each edit because the length changes. The text can't become
    // empty, which would wrap size() - 1: six erasures at most leave nearly all of the sample.
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    const char byte = static_cast<char>(any_byte(random));
    switch (kind(random)) {
      case 0: text[at] = byte; break;
      case 1: text.insert(at, 1, byte); break;
      default: text.erase(at, 1);
    }
  }
  return text;
}

void check_invariants(const std::string& text, const std::vector<token>& tokens) {
  SCOPED_TRACE(::testing::PrintToString(text));
  // A fatal assertion leaves only this function, so the caller still goes on to the cursor scans.
  // It has to come before back(), which needs an element.
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back().type, END_OF_FILE);
  int open = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const token& t = tokens[i];
    // -1 stands for "no token before" and equals no token type.
    const int before = i == 0 ? -1 : tokens[i - 1].type;
    EXPECT_EQ(t.file_name, "a.txt");
    // Relies on INDENT being the lowest and END_OF_FILE the highest enumerator.
    ASSERT_TRUE(t.type >= INDENT && t.type <= END_OF_FILE) << t;
    if (i > 0) {
      const token& p = tokens[i - 1];
      // Positions may repeat but not go back: a NEWLINE, the DEDENTs after it and the EOF can all
      // share one place.
      EXPECT_TRUE(p.line < t.line || (p.line == t.line && p.column <= t.column)) << p << " then " << t;
    }
    // Line starts only, so a line's last real token is always followed by
    // its NEWLINE.
    if (t.type == INDENT) {
      EXPECT_TRUE(before == -1 || before == NEWLINE) << t;
      ++open;
    } else if (t.type == DEDENT) {
      EXPECT_TRUE(before == NEWLINE || before == DEDENT) << t;
      // A DEDENT may close only a block that is open; with the final check for zero, this makes
      // INDENT and DEDENT pair up like brackets.
      ASSERT_GE(--open, 0) << t;
    } else if (t.type == END_OF_FILE) {
      EXPECT_EQ(i + 1, tokens.size()) << t;
      EXPECT_TRUE(before == -1 || before == NEWLINE || before == DEDENT) << t;
    }
  }
  EXPECT_EQ(open, 0);
}

// From every position: take_block and skip_statement stay inside the range
// or fail with parse_error; skip_statement always makes progress.
void check_cursor_scans(const std::vector<token>& tokens) {
  // The final token serves as the end marker: it is outside the scanned range but still readable.
  const token* const last = &tokens.back();
  for (const token* start = tokens.data(); start <= last; ++start) {
    token_cursor cursor(start, last);
    try {
      // The block must lie inside the range and the cursor must end at or after it, having moved.
      // On the empty range, where start equals last, no move is possible, so take_block has to
      // throw there.
      const token_cursor block = cursor.take_block();
      EXPECT_TRUE(start <= block.position && block.position <= block.last && block.last <= last);
      EXPECT_TRUE(block.last <= cursor.position && cursor.position <= last);
      EXPECT_LT(start, cursor.position);
    } catch (const parse_error&) {
      EXPECT_TRUE(start <= cursor.position && cursor.position <= last);
    }
    // A new cursor, since take_block may have moved the first one.
    token_cursor skipping(start, last);
    skipping.skip_statement();
    EXPECT_TRUE(start == last ? skipping.position == last : start < skipping.position && skipping.position <= last);
  }
}

TEST(ScriptLexerProperty, RandomBytesKeepTheInvariants) {
  corvane::testing::stderr_capture quiet;  // thousands of lexer errors
  // The seed is fixed so that a failing round comes back on the next run of the same build.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    // Even rounds mutate the sample and odd rounds use random bytes, 200 of each.
    const std::string text = round % 2 ? random_text(random) : mutated_script(random);
    std::vector<token> tokens;
    tokenize(text, tokens, "a.txt");
    check_invariants(text, tokens);
    check_cursor_scans(tokens);
    // Stops at the first bad text, so one defect doesn't print hundreds of reports.
    if (HasFailure()) break;
  }
}

TEST(ScriptLexerProperty, SampleScriptLexesCleanly) {
  corvane::testing::stderr_capture quiet;
  std::vector<token> tokens;
  tokenize(sample_script, tokens, "a.txt");
  // Lexer errors go to stderr, so empty output means that none was raised.
  EXPECT_EQ(quiet.text(), "");
  check_invariants(sample_script, tokens);
  check_cursor_scans(tokens);
}

// Ranges no lexer would make (a DEDENT first, INDENTs left open, no NEWLINE).
TEST(ScriptLexerProperty, HandMadeRangesStayInside) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> length(1, 30), type(INDENT, END_OF_FILE);
  for (int round = 0; round < 500; ++round) {
    std::vector<token> tokens;
    // At least one token is made, because the scan takes the address of back(). The last one is
    // the end marker whatever its type; positions are all 1:1 since the scans are checked by
    // pointer only.
    for (int n = length(random); n > 0; --n) tokens.push_back(token{type(random), "t", "h.txt", 1, 1});
    check_cursor_scans(tokens);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace corvane::vantrel
