/*
 * Each node finishes its right-hand side before it stores anything, so a right-hand side that
 * throws assigns nothing.
 */
#include "game/script/nodes/assignment_nodes.hpp"

#include "game/script/execution_context.hpp"

namespace corvane::vantrel {

value Assignment::eval(ExecutionContext& context) const {
  return context.set_variable(id, rhs->eval(context));
}

value LocalAssignment::eval(ExecutionContext& context) const {
  value v = rhs->eval(context);
  // The result is a copy of the slot, since v has been moved from.
  return context.locals[slot] = std::move(v);
}

value GlobalAssignment::eval(ExecutionContext& context) const {
  return context.write_global(name, rhs->eval(context), place);
}

value AttributeAssignment::eval(ExecutionContext& context) const {
  value v = rhs->eval(context);
  target->eval(context).set_attribute(name, v);
  return v;
}

value SelfAttributeAssignment::eval(ExecutionContext& context) const {
  value v = rhs->eval(context);
  // The handle keeps self alive until set_attribute returns, even if the host drops it meanwhile.
  const object_ptr receiver = self_object(context);
  receiver->set_attribute(name, v);
  return v;
}

}  // namespace corvane::vantrel
