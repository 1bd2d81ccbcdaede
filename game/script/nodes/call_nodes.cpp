#include "game/script/nodes/call_nodes.hpp"

#include "game/script/execution_context.hpp"
#include "game/script/invoke_method.hpp"

namespace corvane::vantrel {

value FuncCall::eval(ExecutionContext& context) const {
  const call_arguments values(args, context);
  return context.call_function(id, values.values());
}

value MethodCall::eval(ExecutionContext& context) const {
  const value receiver = target->eval(context);
  const call_arguments values(args, context);
  return invoke_method(receiver, name, values.values());
}

value SelfMethodCall::eval(ExecutionContext& context) const {
  const call_arguments values(args, context);
  // Held, so that a method which drops the host's self still runs on a live
  // object.
  const object_ptr receiver = self_object(context);
  return receiver->call_method(name, values.values());
}

}  // namespace corvane::vantrel
