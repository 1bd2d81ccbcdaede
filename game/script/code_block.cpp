#include "game/script/code_block.hpp"

#include "game/script/execution_context.hpp"
#include "game/script/scripting_error.hpp"

namespace corvane::vantrel {

namespace {

// Runs of code blocks open now. One counter for the process: scripts run on
// the main thread only, and every route from a script back into a script
// (built-ins, methods, events) passes through execute.
int open_runs = 0;

// One run open for as long as it lives, exceptions included.
class open_run {
 public:
  open_run() {
    if (open_runs == max_script_call_depth) throw scripting_error("Script recursion too deep");
    ++open_runs;
  }
  open_run(const open_run&) = delete;
  open_run& operator=(const open_run&) = delete;
  ~open_run() { --open_runs; }
};

}  // namespace

value code_block::execute(ExecutionContext& context, const std::vector<value>& arguments) const {
  const open_run run;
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
