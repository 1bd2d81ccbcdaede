// Calls of the host's built-ins and of objects' methods.
#pragma once

#include <utility>

#include "game/script/code.hpp"
#include "game/script/nodes/argument_list.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// Built-in number id of the host; its failures are not rewrapped.
class FuncCall : public Code {
 public:
  FuncCall(int id, argument_list args) : id(id), args(std::move(args)) {}
  value eval(ExecutionContext& context) const override;
  const int id;
  const argument_list args;
};

// The target first, then the arguments, then the guarded call.
class MethodCall : public Code {
 public:
  MethodCall(code_ptr target, qstring name, argument_list args)
      : target(std::move(target)), name(std::move(name)), args(std::move(args)) {}
  value eval(ExecutionContext& context) const override;
  const code_ptr target;
  const qstring name;
  const argument_list args;
};

// A method of self called directly: its failures are not rewrapped.
// Without self: scripting_error "self is null".
class SelfMethodCall : public Code {
 public:
  SelfMethodCall(qstring name, argument_list args) : name(std::move(name)), args(std::move(args)) {}
  value eval(ExecutionContext& context) const override;
  const qstring name;
  const argument_list args;
};

}  // namespace corvane::vantrel
