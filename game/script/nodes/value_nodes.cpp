/*
 * Yields values without computing on them, except that a list display evaluates its elements and
 * wraps them in a new object.
 */
#include "game/script/nodes/value_nodes.hpp"

#include "game/script/execution_context.hpp"
#include "game/script/list_object.hpp"

namespace corvane::vantrel {

value Literal::eval(ExecutionContext&) const { return constant; }

value ListExpression::eval(ExecutionContext& context) const {
  std::vector<value> values(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) values[i] = elements[i]->eval(context);
  // A new object's count is 0; the handle makes it 1 and so owns the list.
  return object_ptr(new list_object(values));
}

value LocalVariable::eval(ExecutionContext& context) const { return context.locals[slot]; }

value GlobalVariable::eval(ExecutionContext& context) const { return context.read_global(name, place); }

value SelfNode::eval(ExecutionContext& context) const { return context.self; }

}  // namespace corvane::vantrel
