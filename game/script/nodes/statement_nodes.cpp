#include "game/script/nodes/statement_nodes.hpp"

#include "game/script/execution_context.hpp"
#include "game/script/invoke_method.hpp"

namespace corvane::vantrel {

value IfStatement::eval(ExecutionContext& context) const {
  if (condition->eval(context)) return then_branch->eval(context);
  if (!else_branch) return value();
  return else_branch->eval(context);
}

value ForStatement::eval(ExecutionContext& context) const {
  // Held for the whole loop, so the body cannot free what it walks; the
  // count is taken once, so appending in the body adds no pass.
  const value sequence = iterable->eval(context);
  const int count = sequence_length(sequence);
  for (int i = 0; i < count; ++i) {
    context.locals[slot] = sequence.object_ref()->get_item(value(i));
    body->eval(context);
  }
  return value();
}

value ReturnStatement::eval(ExecutionContext& context) const {
  // A value, not an error type: only code_block::execute catches it.
  throw result ? result->eval(context) : value();
}

value MultiStatement::eval(ExecutionContext& context) const {
  value last;
  for (const code_ptr& statement : statements) last = statement->eval(context);
  return last;
}

}  // namespace corvane::vantrel
