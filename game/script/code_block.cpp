#include "game/script/code_block.hpp"

#include "game/script/execution_context.hpp"
#include "game/script/run_budget.hpp"

namespace corvane::vantrel {

value code_block::execute(ExecutionContext& context, const std::vector<value>& arguments) const {
  if (!run_may_start()) return value();
  // Events that fire themselves would otherwise recurse until the stack is
  // gone.
  const open_run run(code ? code->tree_height() : 1);
  context.locals = arguments;
  context.locals.resize(static_cast<std::size_t>(local_count));
  if (!code) return value();
  try {
    code->eval(context);
  } catch (const value& result) {
    return result;
  }
  return value();
}

}  // namespace corvane::vantrel
