// Deeply nested script text: the compiler bounds its recursion and the height
// of the tree it builds, and fails cleanly beyond them.
#include <gtest/gtest.h>

#include <string>

#include "script_compile_support.hpp"
#include "support/log_capture.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

std::string repeated(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

std::string parentheses(int depth) { return "return " + repeated("(", depth) + "1" + repeated(")", depth) + "\n"; }
// An even count of signs cancels out, so 200 of them leave 1.
std::string signs(int count) { return "return " + repeated("-", count) + "1\n"; }
// The text is flat, but every further term adds a level to the tree, so this form tests the bound
// on height. sum(200) adds 200 ones.
std::string sum(int terms) { return "return 1" + repeated(" + 1", terms - 1) + "\n"; }
// No condition holds, so the run falls through the whole chain to the else and sets x to 1.
std::string elif_chain(int depth) { return "if 0: x = 0\n" + repeated("elif 0: x = 0\n", depth) + "else: x = 1\n"; }

TEST(script_compiler_nesting, moderate_nesting_compiles_and_runs) {
  test_host host;
  EXPECT_EQ(compile_text(parentheses(200)).execute(host, {}), value(1));
  EXPECT_EQ(compile_text(signs(200)).execute(host, {}), value(1));
  EXPECT_EQ(compile_text(sum(200)).execute(host, {}), value(200));
  EXPECT_EQ(compile_text(elif_chain(200) + "return x\n").execute(host, {}), value(1));
}

TEST(script_compiler_nesting, too_deep_fails_with_a_parse_error) {
  const struct {
    const char* label;
    std::string (*text)(int);
  } rows[] = {{"parentheses", parentheses}, {"signs", signs}, {"sum", sum}, {"elif chain", elif_chain}};
  for (const auto& row : rows) {
    // 300 lies a little beyond the depth of 200 that must work; 100000 shows that the compiler
    // stops early instead of recursing through the entire text.
    for (const int depth : {300, 100000}) {
      SCOPED_TRACE(std::string(row.label) + " " + std::to_string(depth));
      corvane::testing::log_capture log;
      const std::string error = compile_error(row.text(depth));
      // The ending ": Nesting too deep" has 18 characters. The token before it differs from form
      // to form, so only the ending is compared.
      EXPECT_EQ(error.substr(error.size() - 18), ": Nesting too deep") << error;
    }
  }
}

}  // namespace
}  // namespace corvane::vantrel
