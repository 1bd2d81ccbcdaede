/*
 * Maps built-in names to ids for the compiler. add fills the map and the name list together, and
 * lookup applies an entry's rules without changing the table.
 */
#include "game/script/symbol_table.hpp"

#include "game/script/parse_error.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

symbol_table::symbol_table(empty_symbol_table_t, bool object_context) : object_context_(object_context) {}

int symbol_table::add(const std::string& name, bool assignable, int min_args, int max_args) {
  const auto found = symbols_.find(name);
  if (found != symbols_.end()) {
    error_log("Symbol '%s' multiply added to symbol table.", name);
    return found->second.id;
  }
  // The list's size before the push is the new name's index, so names_[id] gives the name back;
  // the first name gets 0.
  const int id = static_cast<int>(names_.size());
  names_.push_back(name);
  symbols_.emplace(name, symbol_info{id, assignable, min_args, max_args});
  return id;
}

void symbol_table::add_self_member(const qstring& name) { self_members_.insert(name); }

bool symbol_table::is_self_member(const qstring& name) const { return self_members_.count(name) != 0; }

int symbol_table::lookup(const std::string& name, bool for_assignment, int argument_count,
                         bool allow_missing) const {
  const auto found = symbols_.find(name);
  if (found == symbols_.end()) {
    // allow_missing excuses only absence: a name that is present but not assignable still throws
    // below.
    if (allow_missing) return -1;
    throw parse_error("Illegal symbol:  '" + name + "'");
  }
  const symbol_info& info = found->second;
  if (for_assignment && !info.assignable) throw parse_error("'" + name + "' cannot be assigned to");
  // Both bounds are accepted: with 1 to 2 arguments allowed, 0 or 3 is logged, and the id is
  // returned all the same.
  if (argument_count != -1 && (argument_count < info.min_args || argument_count > info.max_args))
    error_log("Invalid number of arguments for '" + name + "'");
  return info.id;
}

}  // namespace corvane::vantrel
