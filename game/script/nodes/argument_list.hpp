// The arguments of a call: the expressions in source order, then optionally
// one spread argument ("*list") whose elements follow them.
#pragma once

#include <utility>
#include <vector>

#include "game/script/code.hpp"

namespace corvane::vantrel {

struct argument_list {
  explicit argument_list(std::vector<code_ptr> arguments = {}, code_ptr rest = {})
      : arguments(std::move(arguments)), rest(std::move(rest)) {}

  // First to last, appended to `values`; then, when rest is set, its
  // "length" (through the guarded call) and each of its items by index,
  // their steps (run_budget.hpp) taken before any is copied.
  void evaluate(ExecutionContext& context, std::vector<value>& values) const;

  std::vector<code_ptr> arguments;
  code_ptr rest;  // null without a spread argument
};

// The evaluated arguments of one call, held for the call's length in a
// vector lent by the running thread: calls nest strictly, so the vectors
// form a stack, one per depth, and keep their capacity, and calls in a
// loop allocate nothing. Script values belong to one thread, so each
// thread has its own stack.
class call_arguments {
 public:
  call_arguments(const argument_list& list, ExecutionContext& context);
  call_arguments(const call_arguments&) = delete;
  call_arguments& operator=(const call_arguments&) = delete;

  const std::vector<value>& values() const { return lease.values; }

 private:
  // Given back (emptied, which releases the values) however the call ends,
  // also when evaluating an argument fails.
  struct lent_vector {
    lent_vector();
    ~lent_vector();
    lent_vector(const lent_vector&) = delete;
    lent_vector& operator=(const lent_vector&) = delete;
    std::vector<value>& values;
  };
  lent_vector lease;
};

}  // namespace corvane::vantrel
