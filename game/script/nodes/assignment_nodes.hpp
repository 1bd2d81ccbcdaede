// Assignments. Each evaluates its right-hand side first, before any target,
// and yields the assigned value.
#pragma once

#include <string>
#include <utility>

#include "game/script/code.hpp"
#include "game/script/global_place.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// An assignable built-in variable of the host; yields what the host returns.
class Assignment : public Code {
 public:
  Assignment(int id, code_ptr rhs) : id(id), rhs(std::move(rhs)) {}
  value eval(ExecutionContext& context) const override;
  const int id;
  const code_ptr rhs;
};

class LocalAssignment : public Code {
 public:
  LocalAssignment(int slot, code_ptr rhs) : slot(slot), rhs(std::move(rhs)) {}
  value eval(ExecutionContext& context) const override;
  const int slot;
  const code_ptr rhs;
};

// Yields what the host returns; the name is without its "$".
class GlobalAssignment : public Code {
 public:
  GlobalAssignment(std::string name, code_ptr rhs) : name(std::move(name)), rhs(std::move(rhs)) {}
  value eval(ExecutionContext& context) const override;
  const std::string name;
  const code_ptr rhs;
  // As GlobalVariable's.
  mutable global_place place;
};

// target.name = rhs; an integer target: "Cannot set attribute of number".
class AttributeAssignment : public Code {
 public:
  AttributeAssignment(code_ptr target, qstring name, code_ptr rhs)
      : target(std::move(target)), name(std::move(name)), rhs(std::move(rhs)) {}
  value eval(ExecutionContext& context) const override;
  const code_ptr target;
  const qstring name;
  const code_ptr rhs;
};

// @name = rhs on self; without self: scripting_error "self is null".
class SelfAttributeAssignment : public Code {
 public:
  SelfAttributeAssignment(qstring name, code_ptr rhs) : name(std::move(name)), rhs(std::move(rhs)) {}
  value eval(ExecutionContext& context) const override;
  const qstring name;
  const code_ptr rhs;
};

}  // namespace corvane::vantrel
