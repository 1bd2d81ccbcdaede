#include "game/script/nodes/call_nodes.hpp"

#include "game/script/execution_context.hpp"
#include "game/script/invoke_method.hpp"

namespace corvane::vantrel {

value FuncCall::eval(ExecutionContext& context) const {
  return context.call_function(id, args.evaluate(context));
}

value MethodCall::eval(ExecutionContext& context) const {
  const value receiver = target->eval(context);
  return invoke_method(receiver, name, args.evaluate(context));
}

value SelfMethodCall::eval(ExecutionContext& context) const {
  const std::vector<value> values = args.evaluate(context);
  // Held, so that a method which drops the host's self still runs on a live
  // object.
  const object_ptr receiver = self_object(context);
  return receiver->call_method(name, values);
}

}  // namespace corvane::vantrel
