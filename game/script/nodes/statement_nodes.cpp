#include "game/script/nodes/statement_nodes.hpp"

#include <utility>

#include "game/script/execution_context.hpp"
#include "game/script/invoke_method.hpp"
#include "game/script/run_budget.hpp"

namespace corvane::vantrel {

value IfStatement::eval(ExecutionContext& context) const {
  if (condition->eval(context)) return then_branch->eval(context);
  if (!else_branch) return value();
  return else_branch->eval(context);
}

ForStatement::ForStatement(int slot, code_ptr iterable, code_ptr body)
    : slot(slot),
      iterable(std::move(iterable)),
      body(std::move(body)),
      block(dynamic_cast<const MultiStatement*>(this->body.get())) {}

value ForStatement::eval(ExecutionContext& context) const {
  // Held for the whole loop, so the body cannot free what it walks; the
  // count is taken once, so appending in the body adds no pass.
  const value sequence = iterable->eval(context);
  const int count = sequence_length(sequence);
  for (int i = 0; i < count; ++i) {
    context.locals[slot] = sequence.object_ref()->get_item(value(i));
    // A block takes a step per statement itself; a pass of anything else is
    // one.
    if (block) {
      block->MultiStatement::eval(context);
    } else {
      take_steps(1);
      body->eval(context);
    }
  }
  return value();
}

value ReturnStatement::eval(ExecutionContext& context) const {
  // A value, not an error type: only code_block::execute catches it.
  throw result ? result->eval(context) : value();
}

value MultiStatement::eval(ExecutionContext& context) const {
  // The values before the last are dropped where they are made: a loop's
  // body runs here on every pass.
  if (statements.empty()) return value();
  take_steps(static_cast<long long>(statements.size()));
  const std::size_t last = statements.size() - 1;
  for (std::size_t i = 0; i < last; ++i) statements[i]->eval(context);
  return statements[last]->eval(context);
}

}  // namespace corvane::vantrel
