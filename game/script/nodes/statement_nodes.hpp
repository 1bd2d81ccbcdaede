// Statements: conditions, loops, returns and statement sequences.
#pragma once

#include <utility>
#include <vector>

#include "game/script/code.hpp"

namespace corvane::vantrel {

// The taken branch's value; the null value when the condition is false and
// there is no else branch.
class IfStatement : public Code {
 public:
  IfStatement(code_ptr condition, code_ptr then_branch, code_ptr else_branch = {})
      : condition(std::move(condition)), then_branch(std::move(then_branch)), else_branch(std::move(else_branch)) {}
  value eval(ExecutionContext& context) const override;
  const code_ptr condition;
  const code_ptr then_branch;
  const code_ptr else_branch;  // null without an else branch
};

class MultiStatement;

// Over any object answering "length" (asked once, through the guarded call)
// and get_item by index; each item goes straight into the slot. Yields the
// null value; the slot keeps the last item.
class ForStatement : public Code {
 public:
  ForStatement(int slot, code_ptr iterable, code_ptr body);
  value eval(ExecutionContext& context) const override;
  const int slot;
  const code_ptr iterable;
  const code_ptr body;

 private:
  // The body when it is a statement list, called without the virtual
  // dispatch: a loop runs it on every pass.
  const MultiStatement* block;
};

// Throws its value (the null value without a result), which ends the whole
// code block: code_block::execute catches it.
class ReturnStatement : public Code {
 public:
  explicit ReturnStatement(code_ptr result = {}) : result(std::move(result)) {}
  [[noreturn]] value eval(ExecutionContext& context) const override;
  const code_ptr result;  // null for a return without a value
};

// The last statement's value, or the null value when there are none.
class MultiStatement final : public Code {
 public:
  explicit MultiStatement(std::vector<code_ptr> statements) : statements(std::move(statements)) {}
  value eval(ExecutionContext& context) const override;
  const std::vector<code_ptr> statements;
};

}  // namespace corvane::vantrel
