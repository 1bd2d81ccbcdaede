// The argument vectors calls borrow: a call inside another's arguments, a
// built-in that runs more script before it reads its own, and a failing
// argument, none of which may change or keep another call's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_test_host.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

constexpr int builtin_reentrant = 2;

// Built-in 2 runs `inner` in the same context, then records its own
// arguments as f does.
class reentrant_host : public test_host {
 public:
  value call_function(int id, const std::vector<value>& args) override {
    if (id != builtin_reentrant) return test_host::call_function(id, args);
    inner->eval(*this);
    return test_host::call_function(builtin_f, args);
  }
  code_ptr inner;
};

TEST(script_call_arguments, calls_inside_arguments_keep_the_outer_values) {
  test_host host;
  run(host, call_f({lit(1), call_f({lit(2), call_f({lit(3)})}), lit(4)}));
  EXPECT_EQ(host.trace, (trace_t{"f(3)", "f(2,1)", "f(1,2,4)"}));
}

TEST(script_call_arguments, a_builtin_running_more_script_reads_its_own_arguments_after_it) {
  reentrant_host host;
  host.inner = call_f({lit(7), call_f({lit(8), lit(9)})});
  run(host, call(builtin_reentrant, {lit(1), lit(2)}));
  EXPECT_EQ(host.trace, (trace_t{"f(8,9)", "f(7,2)", "f(1,2)"}));
}

TEST(script_call_arguments, a_failing_argument_releases_the_values_before_it) {
  test_host host;
  const value list = make_list({1});
  const int held = list.object_ref()->ref_count();
  EXPECT_EQ(scripting_error_text([&] { run(host, call_f({lit(list), call(builtin_h)})); }), "h failed");
  EXPECT_EQ(list.object_ref()->ref_count(), held);  // nothing keeps it once the tree is gone
  run(host, call_f({lit(5)}));
  EXPECT_EQ(host.trace, (trace_t{"f(5)"}));
}

TEST(script_call_arguments, deeper_nesting_than_before_and_spread_arguments_of_any_length) {
  test_host host;
  code_ptr tree = call_f({lit(0)});
  for (int depth = 1; depth < 40; ++depth) tree = call_f({lit(depth), tree});
  run(host, tree);
  ASSERT_EQ(host.trace.size(), 40u);
  EXPECT_EQ(host.trace.back(), "f(39,2)");
  host.trace.clear();
  run(host, call_f({lit(1), call_f({}, lit(make_list({2, 3, 4})))}, lit(make_list({5, 6}))));
  EXPECT_EQ(host.trace, (trace_t{"f(2,3,4)", "f(1,3,5,6)"}));
  // A long spread, then short calls again.
  host.trace.clear();
  const value long_list = object_ptr(new list_object(std::vector<value>(1000, value(1))));
  EXPECT_EQ(run(host, returns(call_f({lit(0)}, lit(long_list)))), value(1001));
  EXPECT_EQ(run(host, returns(call_f({lit(7)}))), value(1));
  EXPECT_EQ(host.trace.back(), "f(7)");
}

}  // namespace
}  // namespace corvane::vantrel
