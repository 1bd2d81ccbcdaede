/*
 * Hands out a reference to the context's own handle, so later changes to self show through.
 */
#include "game/script/execution_context.hpp"

#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

const object_ptr& self_object(const ExecutionContext& context) {
  if (!context.self) throw scripting_error("self is null");
  return context.self;
}

}  // namespace corvane::vantrel
