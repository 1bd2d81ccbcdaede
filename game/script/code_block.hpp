// A compiled script block: its tree with the number of parameters and of
// local slots it needs.
#pragma once

#include <vector>

#include "game/script/code.hpp"
#include "game/script/value.hpp"

namespace corvane::vantrel {

class ExecutionContext;

struct code_block {
  // Loads the arguments into the context's locals, sized to local_count
  // (missing slots 0, extra arguments dropped), and runs the tree. Yields
  // the value of a return, else 0 (a last expression is not the result).
  // Every other exception passes; the locals keep the state they reached.
  // A run that would take the open runs past max_script_stack_levels
  // (run_budget.hpp) throws scripting_error "Script recursion too deep"
  // before touching the locals; one past max_script_steps ends in "Script
  // ran too long". In a tick whose steps are gone (run_budget.hpp) nothing
  // runs and the block yields 0.
  value execute(ExecutionContext& context, const std::vector<value>& arguments) const;

  // Copies share the tree, which nothing changes after compiling. Null in a
  // default block, which holds no script and yields 0.
  code_ptr code;
  int parameter_count = 0;
  int local_count = 0;  // parameters included
};

}  // namespace corvane::vantrel
