// The script language's operators as plain functions, for the syntax tree to
// hold by pointer. a is the left operand, b the right one; the operands are
// never changed, and every failure is a scripting_error (or, for indexing a
// list out of range, std::out_of_range).
#pragma once

#include "game/script/value.hpp"

namespace corvane::vantrel {

using unary_operator = value (*)(const value& a);
using binary_operator = value (*)(const value& a, const value& b);

// 1 for the integer 0, else 0 (every object is true).
value op_not(const value& a);
// Wrapping negation of an integer.
value op_negate(const value& a);

value op_multiply(const value& a, const value& b);
value op_divide(const value& a, const value& b);
value op_modulo(const value& a, const value& b);
// An object on the left adds by its own add (strings concatenate).
value op_add(const value& a, const value& b);
value op_subtract(const value& a, const value& b);

// Comparisons give the integer 1 or 0.
value op_less(const value& a, const value& b);
value op_greater(const value& a, const value& b);
value op_less_equal(const value& a, const value& b);
value op_greater_equal(const value& a, const value& b);
value op_equal(const value& a, const value& b);
value op_not_equal(const value& a, const value& b);

// a indexed by b through a's object's get_item.
value op_subscript(const value& a, const value& b);

}  // namespace corvane::vantrel
