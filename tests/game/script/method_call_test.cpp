// The guarded method call: which failures are wrapped, and how.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "script_test_host.hpp"

namespace corvane::vantrel {
namespace {

using namespace testing;

// The probe records each call in the host's trace, which proves the arguments arrived evaluated
// and in order.
TEST(script_method_call, returns_what_the_method_returns) {
  test_host host;
  EXPECT_EQ(run(host, returns(method(lit(make_probe("p", host.trace)), "m", {lit(4), lit(5)}))), value(2));
  EXPECT_EQ(host.trace, (trace_t{"p.m(4,5)"}));
}

// A failing method gets the prefix "object.name: ", one per guarded call, so nested calls read
// from the outside in. The object's text is taken after the failure: the first probe is "before"
// when called and "after" in the message. Arguments, built-ins and calls on self add no prefix.
TEST(script_method_call, failures_and_their_wrapping) {
  const struct {
    const char* label;
    // A function and not a finished tree, because probes write to the trace of the host they are
    // built with.
    std::function<code_ptr(test_host&)> tree;
    const char* message;
  } rows[] = {
      {"the object's text after the failure, the name, the method's message",
       [](test_host& h) { return method(lit(make_probe("before", h.trace)), "fail"); }, "after.fail: broken"},
      {"a method nobody answers",
       [](test_host& h) { return method(lit(make_probe("p", h.trace)), "zap"); },
       "p.zap: Cannot call method: zap on p"},
      {"nested guarded calls, outer prefix first",
       [](test_host& h) { return method(lit(make_probe("A", h.trace, make_probe("B", h.trace).object_ref())), "outer"); },
       "A.outer: B.zap: Cannot call method: zap on B"},
      {"an integer target, before any call", [](test_host&) { return method(lit(5), "m"); }, "Scripting error"},
      {"a failing built-in", [](test_host&) { return call(builtin_h); }, "h failed"},
      {"a failing argument is not the method's failure",
       [](test_host& h) { return method(lit(make_probe("p", h.trace)), "m", {call(builtin_h)}); }, "h failed"},
      {"a failing self method",
       [](test_host& h) {
         h.self = make_probe("me", h.trace).object_ref();
         return boost::make_shared<SelfMethodCall>("zap", argument_list());
       },
       "Cannot call method: zap on me"},
      {"self method without self",
       [](test_host&) { return boost::make_shared<SelfMethodCall>("m", argument_list({call_f()})); }, "self is null"},
      {"self attribute without self",
       [](test_host&) { return boost::make_shared<SelfAttributeAssignment>("hp", lit(1)); }, "self is null"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // A new host for each row keeps the trace and self of one row out of the next.
    test_host host;
    const code_ptr tree = row.tree(host);
    EXPECT_EQ(scripting_error_text([&] { run(host, tree); }), row.message);
  }
}

// std::out_of_range derives from std::logic_error, not std::runtime_error, so the guard leaves
// both alone.
TEST(script_method_call, errors_not_derived_from_runtime_error_pass_unchanged) {
  test_host host;
  const value probe = make_probe("p", host.trace);
  EXPECT_THROW(run(host, method(lit(probe), "index")), std::out_of_range);
  EXPECT_THROW(run(host, method(lit(probe), "logic")), std::logic_error);
  try {
    run(host, method(lit(probe), "logic"));
  } catch (const std::logic_error& e) {
    // The bare text shows that no "p.logic: " prefix was added.
    EXPECT_STREQ(e.what(), "logic");
  }
}

TEST(script_method_call, self_method_runs_on_self_with_its_arguments) {
  test_host host;
  host.self = make_probe("me", host.trace).object_ref();
  // The second part of the argument list is a list value whose elements follow the fixed
  // arguments: 1 and [2] arrive as (1,2).
  EXPECT_EQ(boost::make_shared<SelfMethodCall>("m", argument_list({lit(1)}, lit(make_list({2}))))->eval(host), value(2));
  EXPECT_EQ(host.trace, (trace_t{"me.m(1,2)"}));
}

}  // namespace
}  // namespace corvane::vantrel
