// The expression half of the script compiler: one function per precedence
// level, lowest first, each leaving the cursor on the first token it did not
// use. Names are bound here, at compile time: to self, a global, a member of
// self, a built-in of the symbol table or a local slot.
#pragma once

#include <string>

#include "game/script/compile_context.hpp"
#include "game/script/nodes/argument_list.hpp"

namespace corvane::vantrel {

// c ? a : b, grouping to the right.
code_ptr parse_expression(compile_context& context);
code_ptr parse_or(compile_context& context);
code_ptr parse_and(compile_context& context);
// <, >, ==, !=, <=, >=, left to right.
code_ptr parse_comparison(compile_context& context);
// + and -, left to right.
code_ptr parse_sum(compile_context& context);
// *, / and %, which group to the right: 100 / 10 / 5 is 50.
code_ptr parse_product(compile_context& context);
// Prefix not and -, binding tighter than every infix operator.
code_ptr parse_unary(compile_context& context);
// Member calls, attribute assignments and subscripts after an atom.
code_ptr parse_postfix(compile_context& context);
code_ptr parse_atom(compile_context& context);

// Empty, consuming nothing, unless a "(" is current. A "*" argument must be
// the last one.
argument_list parse_arguments(compile_context& context);
// Reads or calls a name; what it binds to is decided in a fixed order (self,
// "$", "@", self member, built-in, local).
code_ptr compile_name(const std::string& name, const argument_list& arguments, compile_context& context);

// The one node every "self" compiles to; attribute assignments tell self from
// other targets by its identity.
const code_ptr& self_node();

}  // namespace corvane::vantrel
