// The syntax tree the compiler builds and code blocks run: every node
// evaluates itself against the host's execution context.
#pragma once

#include <boost/shared_ptr.hpp>

#include "game/script/value.hpp"

namespace corvane::vantrel {

class ExecutionContext;

class Code {
 public:
  Code() = default;
  Code(const Code&) = delete;
  Code& operator=(const Code&) = delete;
  virtual ~Code() = default;

  // Nodes never change once built, so one tree may run any number of times
  // and share subtrees. Errors leave as exceptions; a return throws its value.
  virtual value eval(ExecutionContext& context) const = 0;

  // How deep evaluation may recurse inside the node, itself included.
  int tree_height() const { return height; }

 private:
  friend class compile_context;
  // The height of the tree under the node, 1 for a leaf; set once, by the
  // compile that builds the node. Kept here rather than in a table of the
  // compile's so that recording it allocates nothing.
  int height = 1;
};

// A node's handle on a child; shared, since the compiler reuses subtrees.
using code_ptr = boost::shared_ptr<Code>;

}  // namespace corvane::vantrel
