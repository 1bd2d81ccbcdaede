// Evaluation of the expression and statement nodes against a test host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/script/operators.hpp"
#include "script_test_host.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// Calls, probes and traced operands append to the host's trace, and the expected column is that
// trace. A binary operator runs its right operand first, whereas arguments and list elements run
// from first to last. The stub f returns the number of its arguments, which is why f(1) and f(2)
// both show up as 1 in obj.m(1,1).
TEST(script_evaluation, operands_targets_and_right_hand_sides_run_in_their_order) {
  const struct {
    const char* label;
    // A function and not a finished tree, because probes write into the trace of a host that
    // exists only once the loop reaches the row.
    std::function<code_ptr(trace_t&)> tree;
    trace_t expected;
  } rows[] = {
      {"f(1) + f(2): right operand first",
       [](trace_t&) { return binary(op_add, call_f({lit(1)}), call_f({lit(2)})); },
       {"f(2)", "f(1)"}},
      {"f(1) - f(2)", [](trace_t&) { return binary(op_subtract, call_f({lit(1)}), call_f({lit(2)})); },
       {"f(2)", "f(1)"}},
      {"l[i]: the index before the indexed value",
       [](trace_t&) { return binary(op_subscript, traced("l", make_list({7})), traced("i", 0)); },
       {"i", "l"}},
      {"obj.m(f(1), f(2)): target, arguments, then the call",
       [](trace_t& t) { return method(traced("obj", make_probe("obj", t)), "m", {call_f({lit(1)}), call_f({lit(2)})}); },
       {"obj", "f(1)", "f(2)", "obj.m(1,1)"}},
      {"obj.attr = f(1): the right-hand side before obj",
       [](trace_t& t) {
         // The assigned value is computed before the target, so f(1) is in the trace ahead of obj,
         // and the store comes last.
         return boost::make_shared<AttributeAssignment>(traced("obj", make_probe("obj", t)), "attr", call_f({lit(1)}));
       },
       {"f(1)", "obj", "obj.attr=1"}},
      {"[f(1), f(2)]: elements first to last",
       [](trace_t&) { return boost::make_shared<ListExpression>(std::vector<code_ptr>{call_f({lit(1)}), call_f({lit(2)})}); },
       {"f(1)", "f(2)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // A fresh host for each row, so the trace starts empty.
    test_host host;
    run(host, row.tree(host.trace));
    EXPECT_EQ(host.trace, row.expected);
  }
}

// A literal hands out its one stored object at every evaluation, while a list expression builds a
// new list each time. Appending to a must therefore leave b as it was.
TEST(script_evaluation, literals_share_their_string_lists_are_made_anew) {
  test_host host;
  const Literal literal(make_string("abc"));
  const value first = literal.eval(host);
  const value second = literal.eval(host);
  EXPECT_EQ(first.object_ref(), second.object_ref());
  EXPECT_EQ(first.object_ref(), literal.constant.object_ref());

  const ListExpression display({lit(1), lit(make_string("x"))});
  const value a = display.eval(host);
  const value b = display.eval(host);
  EXPECT_NE(a.object_ref(), b.object_ref());
  EXPECT_EQ(a.to_string(), "[1, x]");
  as_list(a).elements.push_back(3);
  EXPECT_EQ(b.to_string(), "[1, x]");
}

// Each kind of assignment returns what it stored, which is what lets a = b = 1 pass the value
// along.
TEST(script_evaluation, assignments_store_and_yield_their_value) {
  test_host host;
  // Slots index directly into locals, so the vector needs two entries before slot 1 is used.
  host.locals.resize(2);
  EXPECT_EQ(Assignment(3, lit(7)).eval(host), value(7));
  // Stops the test if nothing was recorded, since the next lines index the first entry.
  ASSERT_EQ(host.assignments.size(), 1u);
  EXPECT_EQ(host.assignments[0].first, 3);
  EXPECT_EQ(host.assignments[0].second, value(7));

  EXPECT_EQ(LocalAssignment(1, lit(-4)).eval(host), value(-4));
  EXPECT_EQ(host.locals[1], value(-4));
  EXPECT_EQ(LocalVariable(1).eval(host), value(-4));

  EXPECT_EQ(GlobalAssignment("score", lit(12)).eval(host), value(12));
  EXPECT_EQ(host.globals["score"], value(12));
  host.globals["lives"] = 3;
  EXPECT_EQ(GlobalVariable("lives").eval(host), value(3));

  const value probe = make_probe("p", host.trace);
  // The node names no target: it sets the attribute on whatever the host holds as self, here the
  // probe that traces p.hp=9.
  host.self = probe.object_ref();
  EXPECT_EQ(SelfAttributeAssignment("hp", lit(9)).eval(host), value(9));
  EXPECT_EQ(host.trace, (trace_t{"p.hp=9"}));
}

// Without a self the node yields a value that holds no object and equals the number 0.
TEST(script_evaluation, self_node_gives_self_or_the_null_value) {
  test_host host;
  const value none = SelfNode().eval(host);
  EXPECT_FALSE(none.object_ref());
  EXPECT_EQ(none, value(0));
  const value probe = make_probe("p", host.trace);
  host.self = probe.object_ref();
  EXPECT_EQ(SelfNode().eval(host).object_ref(), probe.object_ref());
}

TEST(script_evaluation, attribute_of_a_number_cannot_be_set) {
  // The error is raised while evaluating, and scripting_error_text returns its message for the
  // comparison.
  test_host host;
  EXPECT_EQ(scripting_error_text([&] { AttributeAssignment(lit(3), "x", lit(1)).eval(host); }),
            "Cannot set attribute of number");
}

// The result is the operand that decided, not a plain 0 or 1: -2 or f() gives -2, and 3 and 5
// gives 5. The count of calls to f shows whether the right side ran. In 0 or f(1, 2) it does, and
// f returns its argument count, 2.
TEST(script_evaluation, and_or_short_circuit) {
  const struct {
    const char* label;
    code_ptr tree;
    int result;
    std::size_t f_calls;
  } rows[] = {
      {"0 or 7", boost::make_shared<OrExpression>(lit(0), lit(7)), 7, 0},
      {"-2 or f()", boost::make_shared<OrExpression>(lit(-2), call_f()), -2, 0},
      {"0 or f()", boost::make_shared<OrExpression>(lit(0), call_f({lit(1), lit(2)})), 2, 1},
      {"3 and 0", boost::make_shared<AndExpression>(lit(3), lit(0)), 0, 0},
      {"3 and 5", boost::make_shared<AndExpression>(lit(3), lit(5)), 5, 0},
      {"0 and f()", boost::make_shared<AndExpression>(lit(0), call_f()), 0, 0},
      {"1 and f(9)", boost::make_shared<AndExpression>(lit(1), call_f({lit(9)})), 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    test_host host;
    EXPECT_EQ(row.tree->eval(host), value(row.result));
    EXPECT_EQ(host.f_calls.size(), row.f_calls);
  }
}

TEST(script_evaluation, or_returns_a_true_object_itself_and_and_never_its_left_value) {
  test_host host;
  const value list = make_list({1});
  // The same list object comes back, not a copy, and f stays uncalled because an object counts as
  // true.
  const value chosen = OrExpression(lit(list), call_f()).eval(host);
  EXPECT_EQ(chosen.object_ref(), list.object_ref());
  EXPECT_TRUE(host.f_calls.empty());
  // An object on the left of and is true, so the right decides.
  EXPECT_EQ(AndExpression(lit(list), lit(0)).eval(host), value(0));
}

// Every statement has a value: an if yields that of the branch taken, or 0 when there is none, and
// a sequence yields that of its last statement, or 0 when empty.
TEST(script_evaluation, conditions_and_sequences_yield_the_value_they_reach) {
  const struct {
    const char* label;
    code_ptr tree;
    int result;
  } rows[] = {
      {"if false without else", boost::make_shared<IfStatement>(lit(0), lit(5)), 0},
      {"if true without else", boost::make_shared<IfStatement>(lit(1), lit(5)), 5},
      {"if false with else", boost::make_shared<IfStatement>(lit(0), lit(5), lit(6)), 6},
      {"empty sequence", statements({}), 0},
      {"sequence", statements({lit(1), lit(2), lit(3)}), 3},
      {"not 0", boost::make_shared<UnaryExpression>(op_not, lit(0)), 1},
      {"-(4)", boost::make_shared<UnaryExpression>(op_negate, lit(4)), -4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    test_host host;
    EXPECT_EQ(row.tree->eval(host), value(row.result));
  }
}

TEST(script_evaluation, a_failure_leaves_earlier_side_effects_done) {
  test_host host;
  host.locals.resize(1);
  // The third statement divides 1 by 0 and throws, so the fourth never runs. Nothing is rolled
  // back: the call f(1) stays in the trace and slot 0 keeps its 8.
  const code_ptr tree = statements({call_f({lit(1)}), boost::make_shared<LocalAssignment>(0, lit(8)),
                                    binary(op_divide, lit(1), lit(0)), call_f({lit(2)})});
  EXPECT_EQ(scripting_error_text([&] { tree->eval(host); }), "Scripting error");
  EXPECT_EQ(host.trace, (trace_t{"f(1)"}));
  EXPECT_EQ(host.locals[0], value(8));
}

}  // namespace
}  // namespace corvane::vantrel
