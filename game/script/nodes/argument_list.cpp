#include "game/script/nodes/argument_list.hpp"

#include "game/script/invoke_method.hpp"

namespace corvane::vantrel {

std::vector<value> argument_list::evaluate(ExecutionContext& context) const {
  std::vector<value> values(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) values[i] = arguments[i]->eval(context);
  if (!rest) return values;
  const value sequence = rest->eval(context);
  const int count = sequence_length(sequence);
  if (count <= 0) return values;
  values.reserve(values.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values.push_back(sequence.object_ref()->get_item(value(i)));
  return values;
}

}  // namespace corvane::vantrel
