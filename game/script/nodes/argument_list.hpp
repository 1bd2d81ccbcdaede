// The arguments of a call: the expressions in source order, then optionally
// one spread argument ("*list") whose elements follow them.
#pragma once

#include <utility>
#include <vector>

#include "game/script/code.hpp"

namespace corvane::vantrel {

struct argument_list {
  explicit argument_list(std::vector<code_ptr> arguments = {}, code_ptr rest = {})
      : arguments(std::move(arguments)), rest(std::move(rest)) {}

  // First to last; then, when rest is set, its "length" (through the
  // guarded call) and each of its items by index.
  std::vector<value> evaluate(ExecutionContext& context) const;

  std::vector<code_ptr> arguments;
  code_ptr rest;  // null without a spread argument
};

}  // namespace corvane::vantrel
