// The statement half of the script compiler: statement lists, indented and
// one-line blocks, if/elif/else, for, return, lines of items joined by ";",
// and the targets of assignments.
#pragma once

#include <string>

#include "game/script/compile_context.hpp"
#include "names/qstring.hpp"

namespace corvane::vantrel {

// Every statement up to the end of the cursor's range.
code_ptr parse_statements(compile_context& context);
code_ptr parse_statement(compile_context& context);
// The body after a ":": an indented block, or else the rest of the line.
code_ptr parse_block(compile_context& context);
// The else or elif part after an if-block; null when neither follows.
code_ptr parse_else(compile_context& context);
code_ptr parse_simple_statement(compile_context& context);
code_ptr parse_item(compile_context& context);

// name = rhs, with rhs compiled already; the target is resolved in a fixed
// order (self, "$", "@", self member, built-in, local).
code_ptr compile_assignment(const std::string& name, const code_ptr& rhs, compile_context& context);
// An if statement or conditional expression; else_branch may be null.
code_ptr make_if_statement(compile_context& context, code_ptr condition, code_ptr then_branch, code_ptr else_branch);
// target.name = rhs; on the self node an assignment to self's attribute.
code_ptr make_attribute_assignment(const code_ptr& target, const qstring& name, const code_ptr& rhs);

}  // namespace corvane::vantrel
