/*
 * Forwards to the operators of value and turns their bool results into script integers; only
 * negation and subscripting check the operand's kind here, before they use it.
 */
#include "game/script/operators.hpp"

#include "game/script/scripting_error.hpp"
#include "game/script/wrapping_arithmetic.hpp"

namespace corvane::vantrel {

namespace {

value truth(bool b) { return b ? 1 : 0; }

}  // namespace

value op_not(const value& a) { return truth(!a); }

value op_negate(const value& a) {
  if (a.object_ref()) throw scripting_error("Scripting error");
  // The smallest int wraps to itself; plain minus would overflow, which is undefined for a signed
  // int.
  return wrapping_negate(a.to_int());
}

value op_multiply(const value& a, const value& b) { return a * b; }
value op_divide(const value& a, const value& b) { return a / b; }
value op_modulo(const value& a, const value& b) { return a % b; }
value op_add(const value& a, const value& b) { return a + b; }
value op_subtract(const value& a, const value& b) { return a - b; }

value op_less(const value& a, const value& b) { return truth(a < b); }
value op_greater(const value& a, const value& b) { return truth(a > b); }
value op_less_equal(const value& a, const value& b) { return truth(a <= b); }
value op_greater_equal(const value& a, const value& b) { return truth(a >= b); }
value op_equal(const value& a, const value& b) { return truth(a == b); }
value op_not_equal(const value& a, const value& b) { return truth(a != b); }

value op_subscript(const value& a, const value& b) {
  // An integer has no object, so this test must come before the call through object_ref. The index
  // goes on unchecked: with a three-element list, 2 yields the last element and 3 makes get_item
  // throw.
  if (!a.object_ref()) throw scripting_error("Scripting error");
  return a.object_ref()->get_item(b);
}

}  // namespace corvane::vantrel
