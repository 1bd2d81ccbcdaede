#include "game/script/nodes/argument_list.hpp"

#include <cstddef>
#include <memory>

#include "game/script/invoke_method.hpp"
#include "game/script/run_budget.hpp"
#include "game/script/value_limits.hpp"

namespace corvane::vantrel {

namespace {

// The argument vectors of the calls running on this thread, outermost
// first; each vector is owned apart, so a lent one stays put while deeper
// calls add more.
struct argument_stack {
  std::vector<std::unique_ptr<std::vector<value>>> vectors;
  std::size_t lent = 0;
};

thread_local argument_stack arguments_in_use;

// A vector grown larger by a long spread argument is not kept at that size.
constexpr std::size_t kept_capacity = 64;

}  // namespace

void argument_list::evaluate(ExecutionContext& context, std::vector<value>& values) const {
  values.reserve(values.size() + arguments.size());
  for (const code_ptr& argument : arguments) values.push_back(argument->eval(context));
  if (!rest) return;
  const value sequence = rest->eval(context);
  const int count = sequence_length(sequence);
  if (count <= 0) return;
  check_list_length(values.size() + static_cast<std::size_t>(count));
  // Not a value itself, but as large as one: it must fit beside them.
  check_value_room(static_cast<std::size_t>(count) * sizeof(value));
  // Copying them in, and releasing them after the call.
  take_steps_for_elements(static_cast<std::size_t>(count));
  values.reserve(values.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values.push_back(sequence.object_ref()->get_item(value(i)));
}

call_arguments::lent_vector::lent_vector()
    : values([]() -> std::vector<value>& {
        argument_stack& stack = arguments_in_use;
        if (stack.lent == stack.vectors.size()) stack.vectors.push_back(std::make_unique<std::vector<value>>());
        return *stack.vectors[stack.lent++];
      }()) {}

// Emptied before it is counted free: a value released here may end an
// object whose destructor runs a call, which then takes the next vector.
call_arguments::lent_vector::~lent_vector() {
  if (values.capacity() > kept_capacity)
    std::vector<value>().swap(values);
  else
    values.clear();
  --arguments_in_use.lent;
}

call_arguments::call_arguments(const argument_list& list, ExecutionContext& context) {
  list.evaluate(context, lease.values);
}

}  // namespace corvane::vantrel
