// Operators: the plain operator functions over evaluated operands, and the
// short-circuit and / or.
#pragma once

#include <utility>

#include "game/script/code.hpp"
#include "game/script/operators.hpp"

namespace corvane::vantrel {

class UnaryExpression : public Code {
 public:
  UnaryExpression(unary_operator op, code_ptr operand) : op(op), operand(std::move(operand)) {}
  value eval(ExecutionContext& context) const override;
  const unary_operator op;
  const code_ptr operand;
};

// Evaluates right before left, subscripts included (the index before the
// indexed value).
class BinaryExpression : public Code {
 public:
  BinaryExpression(binary_operator op, code_ptr left, code_ptr right)
      : op(op), left(std::move(left)), right(std::move(right)) {}
  value eval(ExecutionContext& context) const override;
  const binary_operator op;
  const code_ptr left;
  const code_ptr right;
};

// Right's value when left is true, else the integer 0 (not left's value).
class AndExpression : public Code {
 public:
  AndExpression(code_ptr left, code_ptr right) : left(std::move(left)), right(std::move(right)) {}
  value eval(ExecutionContext& context) const override;
  const code_ptr left;
  const code_ptr right;
};

// Left's value itself when it is true (an object, or a non-zero integer),
// else right's value.
class OrExpression : public Code {
 public:
  OrExpression(code_ptr left, code_ptr right) : left(std::move(left)), right(std::move(right)) {}
  value eval(ExecutionContext& context) const override;
  const code_ptr left;
  const code_ptr right;
};

}  // namespace corvane::vantrel
