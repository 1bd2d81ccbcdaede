/*
 * Compiles statements by recursive descent over the one cursor in the context, which moves past
 * the tokens as they are consumed. parse_statement picks the if, for or plain-line form, and the
 * bodies of the first two come back through parse_block to parse_statement or
 * parse_simple_statement. Children are compiled before their parent, whose node goes to
 * context.grown with the height of its tallest child. make_attribute_assignment gets no context
 * and just builds the node.
 */
#include "game/script/statement_parser.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/script/expression_parser.hpp"
#include "game/script/syntax_tree.hpp"

namespace corvane::vantrel {

namespace {

// The one statement itself, else a MultiStatement of all (none included).
code_ptr sequence(compile_context& context, std::vector<code_ptr> statements) {
  // A single statement needs no wrapper and so adds no height. An empty list falls through to a
  // MultiStatement with child height 0.
  if (statements.size() == 1) return std::move(statements.front());
  int child_height = 0;
  for (const code_ptr& statement : statements) child_height = std::max(child_height, context.height(statement));
  return context.grown(boost::make_shared<MultiStatement>(std::move(statements)), child_height);
}

// After "if" or "elif": the condition, its ":" and block, and what follows.
code_ptr conditional(compile_context& context) {
  // The calls must keep the source order, because each one starts at the token where the one
  // before it stopped.
  code_ptr condition = parse_expression(context);
  context.cursor.expect_symbol(":");
  code_ptr then_branch = parse_block(context);
  code_ptr else_branch = parse_else(context);
  return make_if_statement(context, std::move(condition), std::move(then_branch), std::move(else_branch));
}

code_ptr for_statement(compile_context& context) {
  token_cursor& cursor = context.cursor;
  // Taken whole: a "$" or "@" in it makes no global or attribute.
  const std::string& variable = cursor.expect_word();
  cursor.expect_keyword("in");
  code_ptr iterable = parse_expression(context);
  cursor.expect_symbol(":");
  code_ptr body = parse_block(context);
  // Looked up only after the body is compiled, so new locals that the body assigns are added ahead
  // of a new loop variable.
  const int slot = context.find_or_add_local(variable, true);
  // Heights are read before the moves below, which leave these pointers empty.
  const int child_height = std::max(context.height(iterable), context.height(body));
  return context.grown(boost::make_shared<ForStatement>(slot, std::move(iterable), std::move(body)), child_height);
}

}  // namespace

code_ptr parse_statements(compile_context& context) {
  std::vector<code_ptr> statements;
  while (!context.cursor.at_end()) statements.push_back(parse_statement(context));
  return sequence(context, std::move(statements));
}

code_ptr parse_statement(compile_context& context) {
  token_cursor& cursor = context.cursor;
  if (cursor.is_keyword("if")) {
    cursor.advance();
    return conditional(context);
  }
  if (cursor.is_keyword("for")) {
    cursor.advance();
    return for_statement(context);
  }
  return parse_simple_statement(context);
}

code_ptr parse_block(compile_context& context) {
  token_cursor& cursor = context.cursor;
  // Held until the block is done, one-line bodies included, so that blocks inside blocks add up.
  const nesting_level level(context);
  // The end is tested first, since there is no token to look at there. Without a NEWLINE after the
  // ":" the body is the rest of the line.
  if (cursor.at_end() || cursor.position->type != NEWLINE) return parse_simple_statement(context);
  cursor.advance();
  cursor.expect_indent();
  std::vector<code_ptr> statements;
  while (!cursor.at_end() && cursor.position->type != DEDENT) statements.push_back(parse_statement(context));
  // The loop also stops when the tokens run out, so the DEDENT has to be demanded here and cannot
  // be assumed.
  cursor.expect_dedent();
  return sequence(context, std::move(statements));
}

code_ptr parse_else(compile_context& context) {
  token_cursor& cursor = context.cursor;
  if (cursor.is_keyword("else")) {
    cursor.advance();
    cursor.expect_symbol(":");
    return parse_block(context);
  }
  if (!cursor.is_keyword("elif")) return {};
  cursor.advance();
  // Each elif nests the rest of the chain one level deeper.
  const nesting_level level(context);
  // The rest of the chain becomes the else branch of the if before it: "if a: x", "elif b: y",
  // "else: z" gives if(a, x, if(b, y, z)). The final else is therefore consumed by the innermost
  // conditional.
  return conditional(context);
}

code_ptr parse_simple_statement(compile_context& context) {
  std::vector<code_ptr> items{parse_item(context)};
  while (context.cursor.is_symbol(";")) {
    context.cursor.advance();
    // An item is parsed after each ";" without checking that one follows, so the separator cannot
    // simply be dropped at the end of a line.
    items.push_back(parse_item(context));
  }
  context.cursor.expect_newline();
  return sequence(context, std::move(items));
}

code_ptr parse_item(compile_context& context) {
  if (!context.cursor.is_keyword("return")) return parse_expression(context);
  context.cursor.advance();
  // The expression is parsed unconditionally: the grammar here has no form of return without a
  // value.
  code_ptr result = parse_expression(context);
  const int child_height = context.height(result);
  return context.grown(boost::make_shared<ReturnStatement>(std::move(result)), child_height);
}

code_ptr compile_assignment(const std::string& name, const code_ptr& rhs, compile_context& context) {
  const token_cursor& cursor = context.cursor;
  const int child_height = context.height(rhs);
  if (name == "self") throw_parse_error(cursor, "'self' cannot be the target of an assignment.");
  // The sign only selects the kind of target and is cut off: "$x" assigns the global "x".
  if (name[0] == '$') return context.grown(boost::make_shared<GlobalAssignment>(name.substr(1), rhs), child_height);
  if (name[0] == '@') {
    if (!context.object_context)
      throw_parse_error(cursor, "Instance attributes can only be accessed in object context.");
    return context.grown(boost::make_shared<SelfAttributeAssignment>(name.substr(1), rhs), child_height);
  }
  // A self member can be assigned without the "@". Testing it before the built-ins and locals lets
  // it win over a built-in of the same name.
  if (context.is_self_member(name))
    return context.grown(boost::make_shared<SelfAttributeAssignment>(name, rhs), child_height);
  // Only an unknown name yields -1 and goes on to become a local. A built-in that is not
  // assignable throws in lookup, so a script cannot hide it behind a local of that name.
  const int id = context.symbols->lookup(name, true, 0, true);
  if (id != -1) return context.grown(boost::make_shared<Assignment>(id, rhs), child_height);
  return context.grown(boost::make_shared<LocalAssignment>(context.find_or_add_local(name, true), rhs),
                       child_height);
}

code_ptr make_if_statement(compile_context& context, code_ptr condition, code_ptr then_branch,
                           code_ptr else_branch) {
  // The three parts are siblings, so the tallest alone counts: heights 2, 5 and 3 pass 5 on to
  // grown.
  const int child_height =
      std::max({context.height(condition), context.height(then_branch), context.height(else_branch)});
  return context.grown(
      boost::make_shared<IfStatement>(std::move(condition), std::move(then_branch), std::move(else_branch)),
      child_height);
}

code_ptr make_attribute_assignment(const code_ptr& target, const qstring& name, const code_ptr& rhs) {
  // This compares pointers, so it holds only for the very node that self_node() returns.
  if (target == self_node()) return boost::make_shared<SelfAttributeAssignment>(name, rhs);
  return boost::make_shared<AttributeAssignment>(target, name, rhs);
}

}  // namespace corvane::vantrel
