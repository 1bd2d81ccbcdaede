// Script text that fails to compile: each failure names the token it was
// found at, and binding complaints that are only logged let the compile on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_compile_support.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// The printed form of a token of test.txt, as parse errors quote it.
std::string at(const std::string& kind, int line, int column) {
  // For example, at("NEWLINE", 2, 1) gives "Parse error on NEWLINE [File: 'test.txt' Line: 2
  // Column: 1]: ", to which a row adds the fault.
  return "Parse error on " + kind + " [File: 'test.txt' Line: " + std::to_string(line) +
         " Column: " + std::to_string(column) + "]: ";
}

// The token named is the one the parser has reached when it notices the fault, often the one after
// the culprit. In "return 0x80000000 + 1" the literal fills columns 8 to 17, and the error names
// the '+' at column 19. The row that assigns to rand is the exception: its message has no token or
// position.
TEST(script_compiler_errors, name_the_token_and_the_fault) {
  const struct {
    const char* text;
    std::string error;
    // True where self must be available, so that the row fails for its own reason: assigning to
    // self and calling it are refused even in object context.
    bool object_context = false;
  } rows[] = {
      {"return\n", at("NEWLINE", 2, 1) + "expected word"},
      {"x = 1;\n", at("NEWLINE", 2, 1) + "expected word"},
      {"return [1 2]\n", at("WORD ('2')", 1, 11) + "expected symbol ','"},
      {"f(*xs, a)\n", at("SYMBOL (',')", 1, 6) + "expected symbol ')'"},
      {"if 1:\nx = 1\n", at("WORD ('x')", 2, 1) + "expected indent"},
      {"else: x\n", at("SYMBOL (':')", 1, 5) + "expected newline"},
      {"for x of l: f(x)\n", at("WORD ('of')", 1, 7) + "expected keyword 'in'"},
      {"if 1 f()\n", at("WORD ('f')", 1, 6) + "expected symbol ':'"},
      {"return (1 ]\n", at("SYMBOL (']')", 1, 11) + "expected symbol ')'"},
      {"return 0 ? 1\n", at("NEWLINE", 2, 1) + "expected symbol ':'"},
      {"return 0x80000000 + 1\n", at("SYMBOL ('+')", 1, 19) + "Illegal hex literal"},
      {"return 0xg\n", at("NEWLINE", 2, 1) + "Illegal hex literal"},
      {"self = 1\n", at("NEWLINE", 2, 1) + "'self' cannot be the target of an assignment.", true},
      {"return self\n", at("NEWLINE", 2, 1) + "'self' can only be accessed in object context."},
      {"return self(1)\n", at("NEWLINE", 2, 1) + "'self' cannot be called with argumenmts.", true},
      {"@hp = 3\n", at("NEWLINE", 2, 1) + "Instance attributes can only be accessed in object context."},
      {"return @hp\n", at("NEWLINE", 2, 1) + "Instance attributes can only be accessed in object context."},
      {"return $g(1)\n", at("NEWLINE", 2, 1) + "Global variable '$g' cannot be called with arguments."},
      {"return foo(1) + 2\n", at("SYMBOL ('+')", 1, 15) + "Local variable 'foo' cannot be called with arguments."},
      {"rand = 5\n", "Parse error: 'rand' cannot be assigned to"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    corvane::testing::log_capture log;
    EXPECT_EQ(compile_error(row.text, test_symbols(row.object_context)), row.error);
  }
}

// rand takes one argument. Without parentheses it counts as a call with none and is logged too. A
// spread is not counted at compile time, so *[1, 2] passes silently although it holds two values.
TEST(script_compiler_errors, arity_is_only_logged) {
  const struct {
    const char* text;
    bool logged;
  } rows[] = {
      {"return rand\n", true}, {"return rand()\n", true},      {"return rand(1, 2)\n", true},
      {"return rand(1)\n", false}, {"return rand(*[1, 2])\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    corvane::testing::log_capture log;
    const code_block block = compile_text(row.text);
    // The tree of a one-line text is the return statement itself, with no statement list around
    // it. A cast to a reference throws std::bad_cast if the shape differs, and the result refers
    // into the block's tree, so block must outlive call.
    const auto& call = dynamic_cast<const FuncCall&>(*dynamic_cast<const ReturnStatement&>(*block.code).result);
    // The call is still bound to rand after the complaint.
    EXPECT_EQ(call.id, builtin_rand);
    EXPECT_EQ(log.texts(log_error),
              row.logged ? std::vector<std::string>{"Invalid number of arguments for 'rand'"}
                         : std::vector<std::string>{});
  }
}

TEST(script_compiler_errors, keywords_elsewhere_are_plain_names) {
  corvane::testing::log_capture log;
  test_host host;
  // Both words stand where a name may stand, so they become locals, and 2 * 3 gives 6.
  EXPECT_EQ(compile_text("in = 2; else = 3\nreturn in * else\n").execute(host, {}), value(6));
}

}  // namespace
}  // namespace corvane::vantrel
