// Running code blocks: arguments into locals, returns, and what escapes.
#include "game/script/code_block.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/script/operators.hpp"
#include "script_test_host.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// A missing argument counts as 0, so {3} gives 3 + 0 = 3, and a surplus one is dropped, so {3, 4,
// 5} gives 3 + 4 = 7.
TEST(script_code_block, arguments_fill_the_parameters_padded_or_cut_to_the_locals) {
  // a, b: return a + b
  const code_block block{returns(binary(op_add, local(0), local(1))), 2, 2};
  const struct {
    std::vector<value> arguments;
    int result;
  } rows[] = {{{3, 4}, 7}, {{3}, 3}, {{3, 4, 5}, 7}, {{}, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.size());
    test_host host;
    // Leftovers from an earlier run: a 9 that survived would show up in the sum, and the size
    // check below proves that the four slots were cut to two.
    host.locals = {9, 9, 9, 9};
    EXPECT_EQ(block.execute(host, row.arguments), value(row.result));
    EXPECT_EQ(host.locals.size(), 2u);
  }
}

TEST(script_code_block, yields_a_return_value_and_otherwise_zero) {
  const struct {
    const char* label;
    code_ptr tree;
    int result;
  } rows[] = {
      {"last expression is not the result", statements({lit(5)}), 0},
      {"an unassigned slot reads 0", returns(local(1)), 0},
      {"a return without a result", statements({boost::make_shared<ReturnStatement>(), lit(5)}), 0},
      {"a return ends the block", statements({returns(lit(6)), call_f()}), 6},
      {"no tree", code_ptr(), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    test_host host;
    // Slot 1 holds a 9 before the run, so the row that returns local(1) gets 0 only if the slots
    // are cleared first.
    host.locals = {9, 9, 9};
    EXPECT_EQ(run(host, row.tree, 2, {4}), value(row.result));
    // Guards the row with a call after its return: f must not run once the block has ended.
    EXPECT_TRUE(host.f_calls.empty());
  }
  test_host host;
  // A default-made block has no tree, and running it with arguments is still allowed.
  EXPECT_EQ(code_block().execute(host, {1, 2}), value(0));
}

TEST(script_code_block, return_inside_a_loop_inside_an_if_ends_the_whole_block) {
  // if 1: for x in [10, 20, 30]: f(x); if x == 20: return x * 2
  //        f(99)
  const code_ptr loop = boost::make_shared<ForStatement>(
      0, lit(make_list({10, 20, 30})),
      statements({call_f({local(0)}),
                  boost::make_shared<IfStatement>(binary(op_equal, local(0), lit(20)),
                                                  returns(binary(op_multiply, local(0), lit(2))))}));
  // The item 10 only calls f; 20 calls f and then returns 20 * 2 = 40. The return has to pass
  // through the inner if, the loop and the outer if, so neither the item 30 nor f(99) is reached.
  const code_ptr tree = statements({boost::make_shared<IfStatement>(lit(1), loop), call_f({lit(99)})});
  test_host host;
  EXPECT_EQ(run(host, tree, 1), value(40));
  EXPECT_EQ(host.trace, (trace_t{"f(10)", "f(20)"}));
}

TEST(script_code_block, returned_objects_arrive_whole) {
  test_host host;
  const value list = make_list({1, 2});
  // Compares the references, not the contents: the caller gets the same list object, not an equal
  // copy.
  EXPECT_EQ(run(host, returns(lit(list))).object_ref(), list.object_ref());
}

TEST(script_code_block, a_scripting_error_reaches_the_caller_with_the_locals_as_reached) {
  // One parameter and two locals. The argument 3 goes to slot 0 and the first assignment puts 5
  // into slot 1; then 1 modulo 0 throws, so the 6 is never stored and the locals stay {3, 5}.
  const code_block block{statements({boost::make_shared<LocalAssignment>(1, lit(5)),
                                     binary(op_modulo, lit(1), lit(0)),
                                     boost::make_shared<LocalAssignment>(1, lit(6))}),
                         1, 2};
  test_host host;
  EXPECT_EQ(scripting_error_text([&] { block.execute(host, {3}); }), "Scripting error");
  EXPECT_EQ(host.locals, (std::vector<value>{3, 5}));
}

TEST(script_code_block, copies_share_the_tree_and_run_again) {
  const code_block block{returns(call_f({local(0)})), 1, 1};
  const code_block copy = block;
  EXPECT_EQ(copy.code, block.code);
  test_host host;
  EXPECT_EQ(block.execute(host, {make_list()}), value(1));
  // f returns the number of its arguments, hence 1 both times. The second run gets no argument and
  // must see 0, not the list left by the first.
  EXPECT_EQ(copy.execute(host, {}), value(1));
  EXPECT_EQ(host.trace, (trace_t{"f([])", "f(0)"}));
}

}  // namespace
}  // namespace corvane::vantrel
