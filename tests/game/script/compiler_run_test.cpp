// Script text compiled and run end to end against the test host.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "script_compile_support.hpp"
#include "support/log_capture.hpp"
#include "support/vector_range_error.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// The result's text, or the message of a scripting_error that ends the run.
std::string run_text(const std::string& text, test_host& host) {
  // Compiling stays outside the try, so a text that fails to compile breaks the test instead of
  // passing as an "error: " result. Errors other than scripting_error also go through to the
  // caller.
  const code_block block = compile_text(text);
  try {
    return block.execute(host, {}).to_string();
  } catch (const scripting_error& e) {
    return std::string("error: ") + e.what();
  }
}

// Division groups from the right: 8 / 4 / 2 is 8 / (4 / 2) = 4, and 100 / 10 / 5 is 100 / 2 = 50.
// Subtraction groups from the left, so 2 - 1 - 1 is 0, and so does comparison: 3 < 2 gives 0, and
// 0 < 1 gives 1. An assignment may stand as the right operand, so x + y = 1 adds 5 and the
// assigned 1.
TEST(script_compiler_run, expressions_group_and_evaluate) {
  // Some results come from the language's limits. Integers wrap, so -2147483647 - 1 - 1 ends at
  // 2147483647; a hex literal stops at the first character that is no hex digit, so 0x1fz is 31; a
  // text without a return yields 0.
  const struct {
    const char* text;
    const char* result;
  } rows[] = {
      {"return 1 + 2 * 3\n", "7"},
      {"return 8 / 4 / 2\n", "4"},
      {"return 100 / 10 / 5\n", "50"},
      {"return 2 - 1 - 1\n", "0"},
      {"return -2147483647 - 1 - 1\n", "2147483647"},
      {"return 3 < 2 < 1\n", "1"},
      {"return not 1 == 0\n", "1"},
      {"return 1 ? 10 : 20\n", "10"},
      {"return 0 ? 1 : 0 ? 2 : 3\n", "3"},
      {"return -(2 + 3) * 2\n", "-10"},
      {"return 0xFF\n", "255"},
      {"return 0x7fffffff\n", "2147483647"},
      {"return 0x1fz\n", "31"},
      {"return 007\n", "7"},
      {"return \"ab\" \"cd\"\n", "abcd"},
      {"a = b = 1\nreturn a + b\n", "2"},
      {"x = 5\nreturn x + y = 1\n", "6"},
      {"x = 1; y = 2\nreturn x + y\n", "3"},
      {"1 + 2\n", "0"},
      {"$g = 4\nreturn $g\n", "4"},
      {"l = []\nl.append(1, 2, 3)\nreturn l.length\n", "3"},
      {"l = [1, 2,]\nreturn l[1]\n", "2"},
      {"return \"abc\".length\n", "error: abc.length: Cannot call method: length on abc"},
      {"if 0:\n    return 1\nelif 0: return 2\nelse:\n    return 3\n", "3"},
      {"if 1: x = 4\nreturn x\n", "4"},
      {"return f(1, *[2, 3])\n", "3"},
      {"return f(1, *[])\n", "1"},
      {"return f(*5)\n", "error: Scripting error"},
      {"return f()\n", "0"},
      // Operator errors reach the caller with their own texts.
      {"x = 1\nif x:\n    return \"a\" + 1\n", "error: Addition between string and other not defined"},
      {"return -[1]\n", "error: Scripting error"},
      {"return 1[0]\n", "error: Scripting error"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    corvane::testing::log_capture log;
    test_host host;
    EXPECT_EQ(run_text(row.text, host), row.result);
  }
}

// Leading zeros do not count towards the range, so the long literal is still 2147483647. 1e5 is a
// name and not a number, which is why it can be assigned 3.
TEST(script_compiler_run, the_largest_literal_and_names_that_merely_start_with_digits) {
  const struct {
    const char* text;
    const char* result;
  } rows[] = {{"return 2147483647\n", "2147483647"}, {"return 000000000002147483647\n", "2147483647"},
              {"1e5 = 3\nreturn 1e5\n", "3"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    test_host host;
    EXPECT_EQ(run_text(row.text, host), row.result);
  }
}

// 2147483648 is one more than the largest literal, so the text is taken as the name of a local
// that was never set, and reads 0. The minus sign is a separate operator: the log names the digits
// without it, and the result is -0, which is 0.
TEST(script_compiler_run, out_of_range_literals_are_unassigned_locals) {
  for (const char* text : {"return 2147483648\n", "return -2147483648\n"}) {
    SCOPED_TRACE(text);
    corvane::testing::log_capture log;
    test_host host;
    EXPECT_EQ(run_text(text, host), "0");
    EXPECT_EQ(log.texts(log_error), std::vector<std::string>{"Unassigned local var: '2147483648'"});
  }
}

TEST(script_compiler_run, or_yields_the_true_operand_itself) {
  test_host host;
  const value result = compile_text("l = [1]\nreturn l or 5\n").execute(host, {});
  ASSERT_TRUE(result.object_ref());
  // The locals stay in the host after the run, and l is slot 0, so the references can be compared:
  // the list itself comes back, not a 1 or a copy.
  EXPECT_EQ(result.object_ref(), host.locals.at(0).object_ref());
}

TEST(script_compiler_run, a_list_may_hold_itself) {
  test_host host;
  EXPECT_EQ(run_text("l = []\nl.append(l)\nreturn l.length\n", host), "1");
  // Counting never frees the cycle: break it.
  as_list(host.locals.at(0)).elements.clear();
}

TEST(script_compiler_run, an_index_out_of_range_reaches_the_caller_as_the_vectors_range_error) {
  const struct {
    const char* index;
    // The index as the vector sees it, converted to 32-bit unsigned: -1 becomes 4294967295.
    std::size_t as_unsigned;
  } rows[] = {{"-1", 4294967295u}, {"1", 1}, {"2147483647", 2147483647u}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    test_host host;
    // Inside an indented block of a loop, so that every enclosing statement
    // list lets it pass.
    const code_block block =
        compile_text("l = [5]\nfor i in [0]:\n    x = 1\n    return l[" + std::string(row.index) + "]\n");
    try {
      block.execute(host, {});
      // Reached only if execute returns, which would mean that the bad index gave a value.
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      // The second argument is the size of the list [5]. Index 1 is therefore the first one out of
      // range.
      EXPECT_EQ(e.what(), corvane::testing::vector_range_error(row.as_unsigned, 1));
    }
  }
}

TEST(script_compiler_run, a_for_loop_runs_over_a_list_it_appends_to) {
  // The length is asked once, so the loop sees the three items it started with.
  test_host host;
  const std::string text =
      "l = [1, 2, 3]\n"
      "s = 0\n"
      "for x in l:\n"
      "    l.append(x)\n"
      "    s = s + x\n"
      "$length = l.length\n"
      "return s\n";
  // s is 1 + 2 + 3 = 6. A loop that also visited the appended items would never end, since each
  // pass adds one more.
  EXPECT_EQ(run_text(text, host), "6");
  // This 6 is the list's length, three items and three appended. Globals are keyed without the
  // '$'.
  EXPECT_EQ(host.globals["length"], value(6));
}

TEST(script_compiler_run, calls_evaluate_right_operand_first) {
  test_host host;
  // f returns its argument count, so the sum is 1 + 1 = 2 in either order, and only the trace can
  // show which call ran first.
  EXPECT_EQ(run_text("return f(1) + f(2)\n", host), "2");
  EXPECT_EQ(host.trace, (trace_t{"f(2)", "f(1)"}));
}

TEST(script_compiler_run, parameters_are_the_first_slots) {
  corvane::testing::log_capture log;
  // The names take slots 0 and 1 in the order given.
  const code_block block = compile_text("return a + b\n", test_symbols(), {"a", "b"});
  EXPECT_EQ(block.parameter_count, 2);
  EXPECT_EQ(block.local_count, 2);
  // The text never assigns a or b, yet as parameters they must not be logged as unassigned.
  EXPECT_TRUE(log.texts(log_error).empty());
  const struct {
    std::vector<value> arguments;
    int result;
  } rows[] = {{{3, 4}, 7}, {{3}, 3}, {{3, 4, 5}, 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.size());
    test_host host;
    // With {3} alone, b is 0 and the sum 3; with {3, 4, 5} the 5 is dropped.
    EXPECT_EQ(block.execute(host, row.arguments), value(row.result));
  }
}

TEST(script_compiler_run, a_return_in_a_loop_in_an_if_ends_the_block) {
  test_host host;
  const std::string text =
      "if 1:\n"
      "    for x in [10, 20, 30]:\n"
      "        f(x)\n"
      "        if x == 20: return x * 2\n"
      "f(99)\n";
  // x = 20 returns 40 from inside the loop, so the item 30 and the f(99) after the if are never
  // run.
  EXPECT_EQ(run_text(text, host), "40");
  EXPECT_EQ(host.trace, (trace_t{"f(10)", "f(20)"}));
}

}  // namespace
}  // namespace corvane::vantrel
