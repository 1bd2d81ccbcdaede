#include "game/world/generic_execution_context.hpp"

#include <stdexcept>

#include "game/script/symbol_table.hpp"
#include "game/world/game_state.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

namespace {

constexpr int arg_id = 0;
constexpr int max_mana_id = 18;
constexpr int max_life_id = 19;
constexpr int last_builtin_id = 40;

}  // namespace

GenericExecutionContext::GenericExecutionContext(object_ptr self_, value arg) : arg(std::move(arg)) {
  self = std::move(self_);
}

value GenericExecutionContext::set_variable(int id, value v) {
  switch (id) {
    case arg_id:
      arg = std::move(v);
      return arg;
    case max_mana_id:
      return game::current().max_mana = v.to_int();
    case max_life_id:
      return game::current().max_life = v.to_int();
    default:
      error_log("Invalid variable id.");
      return 0;
  }
}

value GenericExecutionContext::call_function(int id, const std::vector<value>&) {
  switch (id) {
    case arg_id:
      return arg;
    case max_mana_id:
      return game::current().max_mana;
    case max_life_id:
      return game::current().max_life;
    default:
      break;
  }
  if (id < 0 || id > last_builtin_id) {
    error_log("Invalid id.");
    return 0;
  }
  static const symbol_table names(false);
  throw std::logic_error("Built-in not available: " + names.names()[static_cast<std::size_t>(id)]);
}

value GenericExecutionContext::get_global(const std::string& name) { return game::game_variable(name); }

value GenericExecutionContext::set_global(const std::string& name, value v) {
  return game::game_variable(name) = v.to_int();
}

}  // namespace corvane::vantrel
