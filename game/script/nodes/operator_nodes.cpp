/*
 * Evaluates operands, then either passes them to the stored operator function or lets the left
 * one's truth decide whether the right one runs.
 */
#include "game/script/nodes/operator_nodes.hpp"

namespace corvane::vantrel {

value UnaryExpression::eval(ExecutionContext& context) const { return op(operand->eval(context)); }

value BinaryExpression::eval(ExecutionContext& context) const {
  const value b = right->eval(context);
  // For f() - g(), g runs first, yet op still gets f's result as a.
  const value a = left->eval(context);
  return op(a, b);
}

value AndExpression::eval(ExecutionContext& context) const {
  if (left->eval(context)) return right->eval(context);
  return value(0);
}

value OrExpression::eval(ExecutionContext& context) const {
  value a = left->eval(context);
  if (a) return a;
  return right->eval(context);
}

}  // namespace corvane::vantrel
