// The built-ins that scripts of one kind may name, bound by the compiler to
// their ids, and the self members of scripts that run on an object.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "names/qstring.hpp"

namespace corvane::vantrel {

struct symbol_info {
  int id;  // insertion order from 0; what the execution context receives
  bool assignable;
  int min_args;  // accepted argument counts, inclusive
  int max_args;
};

// Selects the table that starts with no built-ins; its host fills it with add.
struct empty_symbol_table_t {
  explicit empty_symbol_table_t() = default;
};
inline constexpr empty_symbol_table_t empty_symbol_table{};

class symbol_table {
 public:
  // object_context: the scripts run on an object and may use self and "@"
  // names; fixed for the table's life.
  symbol_table(empty_symbol_table_t, bool object_context);
  // The game's 41 built-ins, ids 0 to 40 (game_symbols.cpp); monster tables
  // append their own after them.
  explicit symbol_table(bool object_context);

  // The name's id. A name already present logs "Symbol '<name>' multiply
  // added to symbol table." and keeps its entry and id.
  int add(const std::string& name, bool assignable, int min_args, int max_args);
  // A name already there stays, once.
  void add_self_member(const qstring& name);
  bool is_self_member(const qstring& name) const;
  // The id, or -1 for a missing name when allow_missing. Throws parse_error
  // for an assignment to a non-assignable name ("'<name>' cannot be assigned
  // to") and for a missing name otherwise ("Illegal symbol:  '<name>'"). A
  // count outside min..max only logs; an argument_count of -1 is not checked.
  int lookup(const std::string& name, bool for_assignment, int argument_count, bool allow_missing) const;

  const std::map<std::string, symbol_info>& symbols() const { return symbols_; }
  const std::set<qstring>& self_members() const { return self_members_; }
  // Entry i is the name of id i.
  const std::vector<std::string>& names() const { return names_; }
  bool object_context() const { return object_context_; }

 private:
  // Invariant: names_[info.id] is the key of every entry, and names_ holds
  // no name twice; only add changes either.
  std::map<std::string, symbol_info> symbols_;  // byte order
  std::set<qstring> self_members_;              // by text; monster tables only
  std::vector<std::string> names_;
  bool object_context_;
};

}  // namespace corvane::vantrel
