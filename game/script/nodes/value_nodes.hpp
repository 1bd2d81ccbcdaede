// Leaves of the syntax tree: constants, list displays, variables and self.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/script/code.hpp"
#include "game/script/global_place.hpp"

namespace corvane::vantrel {

// An integer, or a string object made once at compile time: every
// evaluation yields that same object.
class Literal : public Code {
 public:
  explicit Literal(value constant) : constant(std::move(constant)) {}
  value eval(ExecutionContext& context) const override;
  const value constant;
};

// A new list at every evaluation, its elements evaluated first to last.
class ListExpression : public Code {
 public:
  explicit ListExpression(std::vector<code_ptr> elements) : elements(std::move(elements)) {}
  value eval(ExecutionContext& context) const override;
  const std::vector<code_ptr> elements;
};

class LocalVariable : public Code {
 public:
  explicit LocalVariable(int slot) : slot(slot) {}
  value eval(ExecutionContext& context) const override;
  const int slot;
};

// Read through the host; the name is without its "$". The place is the
// host's note, changed by evaluation (scripts run on one thread at a time).
class GlobalVariable : public Code {
 public:
  explicit GlobalVariable(std::string name) : name(std::move(name)) {}
  value eval(ExecutionContext& context) const override;
  const std::string name;
  mutable global_place place;
};

// The context's self, or the null value when there is none.
class SelfNode : public Code {
 public:
  value eval(ExecutionContext& context) const override;
};

}  // namespace corvane::vantrel
