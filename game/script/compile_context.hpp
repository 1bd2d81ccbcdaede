// The state of one compile: the tokens being read, the built-ins names may
// bind to, the local slots handed out so far, and the nesting bounds that
// keep the parser's recursion and the built tree's height in check.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/script/code.hpp"
#include "game/script/symbol_table.hpp"
#include "game/script/token_cursor.hpp"

namespace corvane::vantrel {

struct local_slot {
  std::string name;
  bool assigned;     // set by an assignment or a for loop over it; never cleared
  std::size_t hash;  // of the name, kept for the compile's index of names
};

// Deeper than this, both for the parser's recursion and for the height of the
// tree it builds, a compile fails with "Nesting too deep": evaluating and
// releasing a tree recurse over it, so its height must stay within the stack.
inline constexpr int max_nesting = 256;

class compile_context {
 public:
  // No locals yet; compile adds the parameters.
  compile_context(const symbol_table& symbols, token_cursor cursor);

  // The slot of the first local of that name, made when there is none;
  // `assigned` marks it as assigned.
  int find_or_add_local(const std::string& name, bool assigned);
  // A parameter's slot, the next one, even when an earlier one has the name.
  void add_parameter(const std::string& name);

  // Whether the table lists the name as a member of self.
  bool is_self_member(const std::string& name) const;

  // The height of a node built in this compile: 0 for none, 1 for a leaf.
  int height(const code_ptr& node) const;
  // Records a node whose tallest child is `child_height` high and returns it;
  // throws "Nesting too deep" when that makes the tree too tall.
  code_ptr grown(code_ptr node, int child_height);

  token_cursor cursor;
  const symbol_table* symbols;
  std::vector<local_slot> locals;  // a slot's index is its number at run time
  bool object_context;             // copied from the table

 private:
  friend class nesting_level;
  int depth = 0;  // recursion levels of the parser now open
  // Makes room in slot_index for one more slot.
  void reserve_slot();
  // The entry of slot_index that holds the name's first slot, or the empty
  // one (-1) where it goes.
  int& index_entry(const std::string& name, std::size_t hash);

  // The first slot of each name in locals, so that a body with many names
  // compiles in time linear in its length: open addressing with linear
  // probing, at most half full, -1 for an empty entry. A name costs no
  // allocation of its own.
  std::vector<int> slot_index;
};

// One level of the parser's recursion, open while it lives; opening one
// beyond max_nesting throws "Nesting too deep".
class nesting_level {
 public:
  explicit nesting_level(compile_context& context);
  ~nesting_level() { --context.depth; }
  nesting_level(const nesting_level&) = delete;
  nesting_level& operator=(const nesting_level&) = delete;

 private:
  compile_context& context;
};

}  // namespace corvane::vantrel
