// A compiled script block: its tree with the number of parameters and of
// local slots it needs.
#pragma once

#include <vector>

#include "game/script/code.hpp"
#include "game/script/value.hpp"

namespace corvane::vantrel {

class ExecutionContext;

// How many runs of code blocks may be open inside one another (a script
// calling a built-in or method that runs a script, and so on). Events that
// fire themselves would otherwise recurse until the stack is gone.
inline constexpr int max_script_call_depth = 200;

struct code_block {
  // Loads the arguments into the context's locals, sized to local_count
  // (missing slots 0, extra arguments dropped), and runs the tree. Yields
  // the value of a return, else 0 (a last expression is not the result).
  // Every other exception passes; the locals keep the state they reached.
  // A run that would open more than max_script_call_depth runs throws
  // scripting_error "Script recursion too deep" before touching the locals.
  value execute(ExecutionContext& context, const std::vector<value>& arguments) const;

  // Copies share the tree, which nothing changes after compiling. Null in a
  // default block, which holds no script and yields 0.
  code_ptr code;
  int parameter_count = 0;
  int local_count = 0;  // parameters included
};

}  // namespace corvane::vantrel
