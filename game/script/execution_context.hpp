// What a running script needs of the program that runs it: its built-in
// variables and functions, its globals, the object it runs for, and the
// locals of the code block being run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/script/global_place.hpp"
#include "game/script/object.hpp"
#include "game/script/value.hpp"

namespace corvane::vantrel {

class ExecutionContext {
 public:
  ExecutionContext() = default;
  ExecutionContext(const ExecutionContext&) = delete;
  ExecutionContext& operator=(const ExecutionContext&) = delete;
  virtual ~ExecutionContext() = default;

  // The built-in ids are those of the symbol table the code was compiled
  // against; what they mean and what they check is the host's.
  virtual value set_variable(int id, value v) = 0;
  virtual value call_function(int id, const std::vector<value>& args) = 0;
  virtual value get_global(const std::string& name) = 0;
  virtual value set_global(const std::string& name, value v) = 0;
  // The same through the note a node keeps of where the global lives, for
  // hosts that can find it again without its name; others ignore the note.
  virtual value read_global(const std::string& name, global_place&) { return get_global(name); }
  virtual value write_global(const std::string& name, value v, global_place&) {
    return set_global(name, std::move(v));
  }

  // Parameters in slots 0 .. n-1, then the other locals. code_block::execute
  // sizes it before a run; nodes touch it only by slot, below that size.
  std::vector<value> locals;
  // May be null in hosts that run scripts for no object.
  object_ptr self;
};

// The context's self, never null: throws scripting_error "self is null" when
// the host set none, rather than following a null handle.
const object_ptr& self_object(const ExecutionContext& context);

}  // namespace corvane::vantrel
