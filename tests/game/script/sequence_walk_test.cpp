// For loops and spread arguments: both walk an object by "length" and index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "script_test_host.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// for x in locals[0]: f(x); locals[0].append(99)
code_ptr loop_calling_f_and_appending() {
  return boost::make_shared<ForStatement>(
      1, local(0), statements({call_f({local(1)}), method(local(0), "append", {lit(99)})}));
}

// The length is read once, before the body runs. The body appends 99 on each pass, so a length
// read afresh would never be reached; here three passes leave six elements, and slot 1 still holds
// the last item, 30.
TEST(script_for_loop, runs_once_per_element_counted_before_the_first_pass) {
  test_host host;
  const value list = make_list({10, 20, 30});
  run(host, loop_calling_f_and_appending(), 2, {list});
  ASSERT_EQ(host.f_calls.size(), 3u);
  EXPECT_EQ(host.trace, (trace_t{"f(10)", "f(20)", "f(30)"}));
  EXPECT_EQ(host.locals[1], value(30));
  EXPECT_EQ(list.to_string(), "[10, 20, 30, 99, 99, 99]");
}

TEST(script_for_loop, yields_the_null_value_and_keeps_the_variable_without_passes) {
  test_host host;
  host.locals = {make_list(), 42};
  // An empty list gives no passes, so slot 1 is never written and keeps 42; the loop itself
  // evaluates to value(0).
  EXPECT_EQ(ForStatement(1, local(0), call_f()).eval(host), value(0));
  EXPECT_TRUE(host.f_calls.empty());
  EXPECT_EQ(host.locals[1], value(42));
}

TEST(script_for_loop, stores_items_without_the_host) {
  test_host host;
  host.locals.resize(1);
  // The body is a plain literal, so a recorded assignment could only come from the loop itself.
  // Slot 0 must exist beforehand, as the loop writes straight into the locals.
  ForStatement(0, lit(make_list({1, 2})), lit(0)).eval(host);
  EXPECT_TRUE(host.assignments.empty());
  EXPECT_EQ(host.locals[0], value(2));
}

TEST(script_sequence_walk, what_cannot_be_walked_fails) {
  const struct {
    const char* label;
    code_ptr tree;
    const char* message;
  } rows[] = {
      {"for over 5", boost::make_shared<ForStatement>(0, lit(5), call_f()), "Scripting error"},
      {"for over a string", boost::make_shared<ForStatement>(0, lit(make_string("abc")), call_f()),
       "abc.length: Cannot call method: length on abc"},
      {"spread of 5", call_f({lit(1)}, lit(5)), "Scripting error"},
      {"spread of a string", call_f({}, lit(make_string("s"))), "s.length: Cannot call method: length on s"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    test_host host;
    // A number has no members to ask for and gives the general text, while a string is an object
    // whose missing length method is named. The calls list stays empty even where the argument 1
    // was valid.
    EXPECT_EQ(scripting_error_text([&] { run(host, row.tree, 1); }), row.message);
    EXPECT_TRUE(host.f_calls.empty());
  }
}

TEST(script_spread_argument, appends_the_elements_after_the_other_arguments) {
  const struct {
    const char* label;
    // Spreading opens one level only: [[4]] adds the single argument [4], so f sees two arguments
    // and the result is 2.
    value rest;
    std::string call;
    int count;
  } rows[] = {
      {"two elements", make_list({2, 3}), "f(1,2,3)", 3},
      {"empty list", make_list(), "f(1)", 1},
      {"nested list", make_list({make_list({4})}), "f(1,[4])", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    test_host host;
    const value result = run(host, returns(call_f({lit(1)}, lit(row.rest))));
    EXPECT_EQ(host.trace, (trace_t{row.call}));
    EXPECT_EQ(result, value(row.count));
  }
}

}  // namespace
}  // namespace corvane::vantrel
