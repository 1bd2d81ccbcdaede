// The host of the game's scripts: area, room, item and game scripts run in
// one of these, made fresh for each run. Globals ("$name" in scripts) are
// the game variables; the built-in variable "arg" is the value the run was
// started with.
#pragma once

#include <string>
#include <vector>

#include "game/script/execution_context.hpp"
#include "game/world/game_variable_map.hpp"

namespace corvane::vantrel {

class GenericExecutionContext : public ExecutionContext {
 public:
  // self may be null.
  GenericExecutionContext(object_ptr self, value arg);

  // 0 "arg", 18 "mmp" (maximum mana), 19 "mhp" (maximum life); any other id
  // logs "Invalid variable id." and gives 0.
  value set_variable(int id, value v) override;
  // The built-ins of the game's symbol table (game_builtin); any other id
  // logs "Invalid id." and gives 0. Reading a variable is a call without
  // arguments. Arguments are read with bounds checks (std::out_of_range for
  // too few); their failures and those of the screens and actors called
  // pass out of the script run.
  value call_function(int id, const std::vector<value>& args) override;
  value get_global(const std::string& name) override;
  value set_global(const std::string& name, value v) override;
  value read_global(const std::string& name, global_place& place) override;
  value write_global(const std::string& name, value v, global_place& place) override;

  value arg;

 private:
  // The game's, found once per run: a global is read or written every few
  // steps of many scripts.
  game::game_variable_map& variables;
};

}  // namespace corvane::vantrel
